-- Demo store: a small pharmacy with an optical counter, ready to sell.
-- Relative dates use '@TODAY@', which the loader replaces with today's date.
-- Operators: 管理员 (password 8888) and 收银员 (password 1234).

-- shop company record
INSERT INTO jxc_company (c_name,c_jc,c_lxr,c_tele,c_address) VALUES
    ('青禾大药房连锁有限公司','青禾大药房','周敏','0571-86001234','江城市青禾路88号');

-- system settings: prices and amounts with 2 decimals, no negative stock, rounding-off as a rounding line
INSERT INTO jxc_xtcs (cs_cgdj,cs_xsdj,cs_xgdj,cs_kc,cs_ysdh,cs_spbh,cs_hcj,cs_ct,cs_xt,cs_shdj,cs_xjyh,cs_cbjs,cs_posdj,cs_djrq,cs_dysx,cs_cs001,cs_cs002,cs_hbfh,cs_cs004,cs_cs007,cs_cs008,cs_cs009,cs_cs010,cs_cs011,cs_cs013,cs_cs014,cs_cs005,cs_cs006,cs_bcqdy,cs_cs017,cs_cs016,cs_djzddy,cs_djzddysl,cs_tmzdsc,cs_tmscff,cs_tmtype,cs_tjcyjf,cs_posfkws,cs_zjews,cs_jews,cs_xsws,cs_kp,cs_hs,cs_spck,cs_sprk,cs_lsj,cs_sms,cs_tax,cs_dbdj,cs_jhzk,cs_zdzk,cs_possk,cs_kddy,cs_fzdw,cs_cs003,cs_cs020,cs_cgje,cs_xsje,cs_djsh,cs_spcz,cs_poshooktoday,cs_barcode,cs_barunique,cs_zerocost,cs_posrq,cs_shtc,cs_cgyh,cs_xsyh,cs_xsjgts,cs_wxzf,cs_mchid,cs_key,cs_cs012) VALUES
    ('0','0','0','0','0','0','0','0','0','0','0',2,'1','0','0','0','0','￥','1','0','0','0','0','0','0','0','0','0','0','0','0','0','1','0','0','0','1','2','1','2',2,'0','0','0','0','0','1','0','0','0','0','0','0','1','0','0','0','0','0','0','1','1','0','0','0','0','0','0','1','0','','','0');

-- backup settings (back office)
INSERT INTO jxc_backup (back_sj,back_auto,back_exit) VALUES
    (0,'0','0');

-- points: 1 point per 10 yuan, remainder carried, double points on the birthday; no member day
-- (jf_hyr '0'; set jf_hyr='1' to make the 8th of each month a member day at 0.95)
INSERT INTO jxc_jfsz (jf_jfgz,jf_mfje,jf_djjf,jf_jsrjf,jf_jsrjl,jf_dbjf,jf_dbrq1,jf_dbrq2,jf_yelj,jf_hysk,jf_qchy,jf_xgxf,jf_ick,jf_icktype,jf_srjflx,jf_srjfbs,jf_srjfts,jf_hyr,jf_hyr1,jf_hyr2,jf_hyrmy1,jf_hyrmy2,jf_hyrzk) VALUES
    ('1','10','0','0','0','0','','','1','0','0','0','0','0','0','2','3','0','','','08','08','0.95');

-- e-mail reports (back office): off
INSERT INTO jxc_email (e_send,e_date) VALUES
    (0,'');

-- till devices: no cash drawer, no pole display
INSERT INTO jxc_poscs (pos_qxjk,pos_jkzl,pos_kxjk,pos_tmlx,pos_jzqz,pos_jsqz,pos_jews,pos_djws,pos_zlws,pos_dkqx) VALUES
    (0,0,0,0,'','',2,2,2,'0');

-- text messages to members: switched on (cs_sms above) with a gateway account, addressed to a
-- local gateway that is normally not running, so notices are recorded and quietly dropped
INSERT INTO jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote,sms_host,sms_charset) VALUES
    ('青禾大药房','qinghe','demo-sms','尊敬的{hyname}，您的会员卡{hybh}本次充值{czje}元，获得积分{bcjf}，卡内余额{czkje}元，当前积分{zjf}。','尊敬的{hyname}，您本次消费{xfje}元，获得积分{bcjf}，卡内余额{czkje}元，当前积分{zjf}。','127.0.0.1','UTF-8');

-- receipt: 80 mm, one copy, shown in the preview before printing
INSERT INTO jxc_posprint (pp_zjdy,pp_fs,pp_bt1,pp_bt2,pp_jz1,pp_jz2,pp_kd,pp_bzxx,pp_dkqx,pp_zdqz,pp_xfjf,pp_jedx,pp_fkfs,pp_khs,pp_dyfs,pp_dyj) VALUES
    (1,1,'青禾大药房','欢迎光临','请保留小票，凭小票办理退换','药品属特殊商品，非质量问题恕不退换',1,1,0,0,1,1,1,'5',1,0);

-- sale grid font size
INSERT INTO jxc_posfont (font_size) VALUES
    (10);

-- shortcut keys: pay on numpad +, delete line on numpad -, F2..F4 and F6..F12 (F5 always pays, F1 is help)
INSERT INTO jxc_gnb (gn_name,gn_jz) VALUES
    ('付款结账',107),
    ('修改数量',113),
    ('修改折扣',114),
    ('删除当前',109),
    ('删除全部',115),
    ('选择会员',117),
    ('挂单',118),
    ('解挂',119),
    ('打开钱箱',120),
    ('浏览图片',121),
    ('锁定屏幕',122),
    ('设为赠品',123);

-- skins per operator
INSERT INTO jxc_skin (skin_name,a_name) VALUES
    ('iMaginary','管理员'),
    ('iMaginary','收银员');

-- roles: administrator with every right; cashier with the till right (xsgl 23) and earlier amounts (qtcz 9)
INSERT INTO jxc_role (r_sn,r_name,xsgl,qtcz) VALUES
    ('100001','系统管理员','11111111111111111111111111111111111111111111111111111111111111111111111111111111','11111111111111111111111111111111111111111111111111111111111111111111111111111111'),
    ('100002','收银员','11110101001100100010001000000000000000000000000000000000000000000000000000000000','11001000100000000000000000000000000000000000000000000000000000000000000000000000');

-- operators (passwords in plain text); 实习生 is disabled
INSERT INTO jxc_admin (a_name,a_sn,a_pwd,r_sn,a_jyt,a_pos,a_zreoje) VALUES
    ('管理员','001','8888','100001',0,1,10),
    ('收银员','002','1234','100002',0,0,1),
    ('实习生','003','','100002',1,0,0);

-- warehouses: the counter and the back store
INSERT INTO jxc_ckxx (ck_sn,ck_name,ck_asn,ck_pos,ck_default) VALUES
    ('100001','门店药房','001,002',1,1),
    ('100002','中心仓库','001',0,0);

-- staff: shopping guides, an optometrist, a lens processor, salespersons; 孙磊 has left
INSERT INTO jxc_user (u_sn,u_name,u_jy,u_xs,u_yg,u_jg,u_xsy,ck_sn) VALUES
    ('100001','李晓雯',0,1,0,0,1,'-1'),
    ('100002','王建国',0,1,0,0,0,'-1'),
    ('100003','陈思远',0,0,1,0,0,'100001'),
    ('100004','赵明',0,0,0,1,0,'-1'),
    ('100005','刘芳',0,1,0,0,1,'-1'),
    ('100006','孙磊',1,1,0,0,1,'-1');

-- goods classes
INSERT INTO jxc_goodsclass (gc_sn,gc_name) VALUES
    ('01','西药'),
    ('02','中成药'),
    ('03','医疗器械'),
    ('04','眼镜及配件'),
    ('05','保健食品'),
    ('06','赠品'),
    ('07','消毒及外用');

-- pseudo-goods for rounding-off lines and stock placeholders
INSERT INTO jxc_goods (g_sn,g_name,g_jm,g_sptm,gc_sn,dw_name,gg_name,color_name,g_sccs,hj_name,g_bz,g_qxlx,g_yjlx,g_sj,g_sj1,g_sj2,g_sj3,g_lsj,g_jj,g_pjjj,g_tax,g_gdcbj,g_jy,g_dzll,g_tjsp,g_tjqx,g_ks,g_js,g_tj,g_hyj,g_dxdz,g_iscf,g_xzsl,g_tssp,g_tsjf,g_iszp,g_sy,g_zpjf,g_kc,g_xspl) VALUES
    ('00000000','抹零','ML','','','','','','','','整单抹零调整','','',0,NULL,NULL,NULL,0,0,0,0,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,0,0);

-- goods: prescription goods (g_iscf), narcotic-containing goods with a per-sale limit (g_xzsl), special prices (g_tjsp),
-- a special goods with fixed points (g_tssp), per-class discounts (g_dxdz), gifts (g_iszp) and one goods off sale (g_jy)
INSERT INTO jxc_goods (g_sn,g_name,g_jm,g_sptm,gc_sn,dw_name,gg_name,color_name,g_sccs,hj_name,g_bz,g_qxlx,g_yjlx,g_sj,g_sj1,g_sj2,g_sj3,g_lsj,g_jj,g_pjjj,g_tax,g_gdcbj,g_jy,g_dzll,g_tjsp,g_tjqx,g_ks,g_js,g_tj,g_hyj,g_dxdz,g_iscf,g_xzsl,g_tssp,g_tsjf,g_iszp,g_sy,g_zpjf,g_kc,g_xspl) VALUES
    ('10000001','阿莫西林胶囊','AMXLJN','2001000000012','01','盒','0.25g*24粒','国药准字H20990001','禾泽制药有限公司','处方柜A1','','','',12.5,11.88,11.25,10.62,12.5,6.8,6.8,13,0,0,1,0,0,'','',0,0,0,1,0,0,0,0,1,0,152,0),
    ('10000002','布洛芬缓释胶囊','BLFHSJN','2001000000029','01','盒','0.3g*20粒','国药准字H20990002','禾泽制药有限公司','A-01','','','',18.8,17.86,16.92,15.98,18.8,9.5,9.5,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,43,0),
    ('10000003','头孢克肟分散片','TBKWFSP','2001000000036','01','盒','0.1g*6片','国药准字H20990003','禾泽制药有限公司','处方柜A2','','','',26,24.7,23.4,22.1,26,13,13,13,0,0,1,0,0,'','',0,0,0,1,0,0,0,0,1,0,20,0),
    ('10000004','硝苯地平控释片','XBDPKSP','2001000000043','01','盒','30mg*7片','国药准字H20990004','禾泽制药有限公司','处方柜A3','','','',32.5,30.88,29.25,27.62,32.5,18,18,13,0,0,1,0,0,'','',0,0,0,1,0,0,0,0,1,0,15,0),
    ('10000005','复方甘草片','FFGCP','2001000000050','01','瓶','100片','国药准字H20990005','禾泽制药有限公司','处方柜B1','','','',6.5,6.17,5.85,5.52,6.5,3.2,3.2,13,0,0,1,0,0,'','',0,0,0,1,2,0,0,0,1,0,20,0),
    ('10000006','氨酚伪麻美芬片','AFWMMFP','2001000000067','01','盒','10片','国药准字H20990006','禾泽制药有限公司','专柜C1','','','',15.8,15.01,14.22,13.43,15.8,7.9,7.9,13,0,0,1,0,0,'','',0,0,0,0,2,0,0,0,1,0,24,0),
    ('10000007','维生素C片','WSSCP','2001000000074','01','瓶','0.1g*100片','国药准字H20990007','禾泽制药有限公司','A-02','','','',8,7.6,7.2,6.8,8,3.5,3.5,13,0,0,1,1,1,date('@TODAY@','-10 days')||' 00:00:00',date('@TODAY@','+20 days')||' 23:59:59',6.5,6,0,0,0,0,0,0,1,0,60,0),
    ('10000008','医用外科口罩','YYWKKZ','2001000000081','03','包','10只','国械注准20992140001','沐康医疗用品有限公司','B-01','','第二类','',10,9.5,9,8.5,10,5.2,5.2,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,700,0),
    ('10000009','电子血压计','DZXYJ','2001000000098','03','台','上臂式','国械注准20992070002','澄明医疗器械有限公司','C-01','','第二类','',199,189.05,179.1,169.15,199,120,120,13,0,0,1,0,0,'','',0,0,1,0,0,0,0,0,1,0,5,0),
    ('10000010','血糖试纸','XTSZ','2001000000104','03','盒','50片','国械注准20992400003','澄明医疗器械有限公司','C-02','','第二类','',89,84.55,80.1,75.65,89,52,52,13,0,0,1,0,0,'','',0,0,0,0,0,1,5,0,1,0,18,0),
    ('10000011','电子体温计','DZTWJ','2001000000111','03','支','笔式','国械注准20992070004','澄明医疗器械有限公司','C-03','','第二类','',25,23.75,22.5,21.25,25,12,12,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,25,0),
    ('10000012','医用棉签','YYMQ','2001000000128','06','包','50支','国械备20990005','沐康医疗用品有限公司','B-02','','第一类','',3,2.85,2.7,2.55,3,1.2,1.2,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,1,1,50,80,0),
    ('10000013','环保购物袋','HBGWD','2001000000135','06','个','大号','','沐康医疗用品有限公司','收银台','','','',1,0.95,0.9,0.85,1,0.4,0.4,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,1,1,0,300,0),
    ('10000014','保温杯','BWB','2001000000142','06','个','500ml','','沐康医疗用品有限公司','收银台','','','',59,56.05,53.1,50.15,59,25,25,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,1,1,500,10,0),
    ('10000015','板蓝根颗粒','BLGKL','2001000000159','02','袋','10g*20袋','国药准字Z20990011','本和中药制药有限公司','D-01','','','',15,14.25,13.5,12.75,15,7,7,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,30,0),
    ('10000016','感冒清热颗粒','GMQRKL','2001000000166','02','盒','12g*10袋','国药准字Z20990012','本和中药制药有限公司','D-02','','','',19.5,18.52,17.55,16.57,19.5,9,9,13,0,1,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,6,0),
    ('10000017','六味地黄丸','LWDHW','2001000000173','02','瓶','200丸','国药准字Z20990013','本和中药制药有限公司','D-03','','','',28,26.6,25.2,23.8,28,14,14,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,16,0),
    ('10000018','藿香正气水','HXZQS','2001000000180','02','盒','10ml*10支','国药准字Z20990014','本和中药制药有限公司','D-04','','','',12,11.4,10.8,10.2,12,5.5,5.5,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,40,0),
    ('10000019','葡萄糖酸钙口服液','PTTSGKFY','2001000000197','01','盒','10ml*12支','国药准字H20990008','禾泽制药有限公司','A-03','','','',22,20.9,19.8,18.7,22,11,11,13,0,0,1,1,1,date('@TODAY@','-60 days')||' 00:00:00',date('@TODAY@','-30 days')||' 23:59:59',18,17,0,0,0,0,0,0,1,0,22,0),
    ('10000020','碘伏消毒液','DFXDY','2001000000203','07','瓶','100ml','国械注准20990015','沐康医疗用品有限公司','E-01','','','',8.5,8.07,7.65,7.22,8.5,3.8,3.8,13,0,0,1,1,0,'','',7.5,7,0,0,0,0,0,0,1,0,35,0),
    ('10000021','创可贴','CKT','2001000000210','07','盒','100片','国械备20990016','沐康医疗用品有限公司','E-02','','','',12,11.4,10.8,10.2,12,5,5,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,28,0),
    ('10000022','医用酒精','YYJJ','2001000000227','07','瓶','75% 500ml','国械注准20990017','沐康医疗用品有限公司','E-03','','','',9.9,9.4,8.91,8.42,9.9,4.5,4.5,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,30,0),
    ('10000023','医用纱布块','YYSBK','2001000000234','07','包','8cm*8cm*10片','国械注准20990018','沐康医疗用品有限公司','E-04','','','',6,5.7,5.4,5.1,6,2.6,2.6,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,40,0),
    ('10000024','奥美拉唑肠溶胶囊','AMLZCRJN','2001000000241','01','盒','20mg*14粒','国药准字H20990009','禾泽制药有限公司','处方柜A4','','','',22.5,21.38,20.25,19.12,22.5,10.5,10.5,13,0,0,1,0,0,'','',0,0,0,1,0,0,0,0,1,0,24,0),
    ('10000025','盐酸二甲双胍片','YSEJSGP','2001000000258','01','盒','0.5g*20片','国药准字H20990010','禾泽制药有限公司','处方柜A5','','','',16,15.2,14.4,13.6,16,7.2,7.2,13,0,0,1,0,0,'','',0,0,0,1,0,0,0,0,1,0,25,0),
    ('10000026','氯雷他定片','LLTDP','2001000000265','01','盒','10mg*6片','国药准字H20990011','禾泽制药有限公司','A-04','','','',19.8,18.81,17.82,16.83,19.8,8.8,8.8,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,18,0),
    ('10000027','碳酸钙D3片','TSGD3P','2001000000272','01','瓶','60片','国药准字H20990012','禾泽制药有限公司','A-05','','','',36,34.2,32.4,30.6,36,17,17,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,20,0),
    ('10000028','蛋白粉','DBF','2001000000289','05','罐','400g','国食健字G20990021','润元营养食品有限公司','F-01','','','',168,159.6,151.2,142.8,168,98,98,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,18,0),
    ('10000029','鱼油软胶囊','YYRJN','2001000000296','05','瓶','1g*100粒','国食健字G20990022','润元营养食品有限公司','F-02','','','',128,121.6,115.2,108.8,128,70,70,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,10,0),
    ('10000030','隐形眼镜护理液','YXYJHLY','2001000000302','04','瓶','360ml','国械注准20993160019','睿瞳光学有限公司','G-01','','第三类','护理液',48,45.6,43.2,40.8,48,22,22,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,30,0),
    ('10000031','软性亲水接触镜','RXQSJCJ','2001000000319','04','盒','月抛 6片','国械注准20993160020','睿瞳光学有限公司','G-02','','第三类','隐形眼镜',98,93.1,88.2,83.3,98,45,45,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,12,0),
    ('10000032','树脂眼镜片','SZYJP','2001000000326','04','副','1.56 非球面','','睿瞳光学有限公司','验光室','','','镜片',180,171,162,153,180,60,60,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,30,0),
    ('10000033','板材眼镜架','BCYJJ','2001000000333','04','副','全框','','睿瞳光学有限公司','验光室','','','镜架',268,254.6,241.2,227.8,268,90,90,13,0,0,1,0,0,'','',0,0,0,0,0,0,0,0,1,0,15,0),
    ('10000034','老花镜','LHJ','2001000000340','04','副','+2.00','','睿瞳光学有限公司','G-03','','','成镜',45,42.75,40.5,38.25,45,18,18,13,0,0,0.9,0,0,'','',0,0,0,0,0,0,0,0,1,0,20,0);

-- auxiliary unit: a box of 10 packs of masks with its own barcode
INSERT INTO jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_lsj,g_sj,g_sj1,g_sj2,g_sj3) VALUES
    ('10000008','盒','2002000000019',10,100,95,90.25,85.5,80.75);

-- extra barcodes of the base unit
INSERT INTO jxc_goodstm (g_sn,g_sptm,g_tmbz) VALUES
    ('10000007','2003000000016','旧包装'),
    ('10000001','2003000000023','');

-- per-class discounts of the blood pressure monitor
INSERT INTO jxc_dxdz (hl_sn,g_sn,hl_dxzk) VALUES
    ('02','10000009',0.9),
    ('03','10000009',0.85),
    ('04','10000009',0.8);

-- stock per batch: one expired batch of 布洛芬缓释胶囊, batches expiring within 30 days, optical goods without batch numbers
INSERT INTO jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq,t_sl) VALUES
    ('10000001','100001','A'||substr(strftime('%Y%m%d','@TODAY@','-700 days'),3),date('@TODAY@','+20 days'),date('@TODAY@','-700 days'),'',date('@TODAY@','-60 days'),12),
    ('10000001','100001','A'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-120 days'),'',date('@TODAY@','-60 days'),40),
    ('10000001','100002','A'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-120 days'),'',date('@TODAY@','-60 days'),100),
    ('10000002','100001','B'||substr(strftime('%Y%m%d','@TODAY@','-760 days'),3),date('@TODAY@','-45 days'),date('@TODAY@','-760 days'),'',date('@TODAY@','-60 days'),3),
    ('10000002','100001','B'||substr(strftime('%Y%m%d','@TODAY@','-705 days'),3),date('@TODAY@','+25 days'),date('@TODAY@','-705 days'),'',date('@TODAY@','-60 days'),10),
    ('10000002','100001','B'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+540 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),30),
    ('10000003','100001','C'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+600 days'),date('@TODAY@','-120 days'),'',date('@TODAY@','-60 days'),20),
    ('10000004','100001','D'||substr(strftime('%Y%m%d','@TODAY@','-200 days'),3),date('@TODAY@','+480 days'),date('@TODAY@','-200 days'),'',date('@TODAY@','-60 days'),15),
    ('10000005','100001','E'||substr(strftime('%Y%m%d','@TODAY@','-130 days'),3),date('@TODAY@','+650 days'),date('@TODAY@','-130 days'),'',date('@TODAY@','-60 days'),20),
    ('10000006','100001','F'||substr(strftime('%Y%m%d','@TODAY@','-90 days'),3),date('@TODAY@','+560 days'),date('@TODAY@','-90 days'),'',date('@TODAY@','-60 days'),24),
    ('10000007','100001','G'||substr(strftime('%Y%m%d','@TODAY@','-110 days'),3),date('@TODAY@','+720 days'),date('@TODAY@','-110 days'),'',date('@TODAY@','-60 days'),60),
    ('10000008','100001','K'||substr(strftime('%Y%m%d','@TODAY@','-100 days'),3),date('@TODAY@','+730 days'),date('@TODAY@','-100 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-100 days'),3),date('@TODAY@','-60 days'),200),
    ('10000008','100002','K'||substr(strftime('%Y%m%d','@TODAY@','-100 days'),3),date('@TODAY@','+730 days'),date('@TODAY@','-100 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-100 days'),3),date('@TODAY@','-60 days'),500),
    ('10000009','100001','SN'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+1800 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),5),
    ('10000010','100001','T'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+300 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),18),
    ('10000011','100001','W'||substr(strftime('%Y%m%d','@TODAY@','-100 days'),3),date('@TODAY@','+1500 days'),date('@TODAY@','-100 days'),'',date('@TODAY@','-60 days'),25),
    ('10000012','100001','Q'||substr(strftime('%Y%m%d','@TODAY@','-160 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-160 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-160 days'),3),date('@TODAY@','-60 days'),80),
    ('10000013','100001','','','','',date('@TODAY@','-60 days'),300),
    ('10000014','100001','','','','',date('@TODAY@','-60 days'),10),
    ('10000015','100001','Z'||substr(strftime('%Y%m%d','@TODAY@','-170 days'),3),date('@TODAY@','+650 days'),date('@TODAY@','-170 days'),'',date('@TODAY@','-60 days'),30),
    ('10000016','100001','Z'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+400 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),6),
    ('10000017','100001','Z'||substr(strftime('%Y%m%d','@TODAY@','-90 days'),3),date('@TODAY@','+820 days'),date('@TODAY@','-90 days'),'',date('@TODAY@','-60 days'),16),
    ('10000018','100001','Z'||substr(strftime('%Y%m%d','@TODAY@','-130 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-130 days'),'',date('@TODAY@','-60 days'),40),
    ('10000019','100001','P'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+540 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),22),
    ('10000020','100001','I'||substr(strftime('%Y%m%d','@TODAY@','-160 days'),3),date('@TODAY@','+600 days'),date('@TODAY@','-160 days'),'',date('@TODAY@','-60 days'),35),
    ('10000021','100001','J'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+900 days'),date('@TODAY@','-120 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-120 days'),3),date('@TODAY@','-60 days'),28),
    ('10000022','100001','L'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-120 days'),'',date('@TODAY@','-60 days'),30),
    ('10000023','100001','N'||substr(strftime('%Y%m%d','@TODAY@','-180 days'),3),date('@TODAY@','+950 days'),date('@TODAY@','-180 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-180 days'),3),date('@TODAY@','-60 days'),40),
    ('10000024','100001','O'||substr(strftime('%Y%m%d','@TODAY@','-690 days'),3),date('@TODAY@','+15 days'),date('@TODAY@','-690 days'),'',date('@TODAY@','-60 days'),4),
    ('10000024','100001','O'||substr(strftime('%Y%m%d','@TODAY@','-100 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-100 days'),'',date('@TODAY@','-60 days'),20),
    ('10000025','100001','S'||substr(strftime('%Y%m%d','@TODAY@','-140 days'),3),date('@TODAY@','+560 days'),date('@TODAY@','-140 days'),'',date('@TODAY@','-60 days'),25),
    ('10000026','100001','R'||substr(strftime('%Y%m%d','@TODAY@','-120 days'),3),date('@TODAY@','+640 days'),date('@TODAY@','-120 days'),'',date('@TODAY@','-60 days'),18),
    ('10000027','100001','V'||substr(strftime('%Y%m%d','@TODAY@','-110 days'),3),date('@TODAY@','+700 days'),date('@TODAY@','-110 days'),'',date('@TODAY@','-60 days'),20),
    ('10000028','100001','H'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+500 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),8),
    ('10000028','100002','H'||substr(strftime('%Y%m%d','@TODAY@','-150 days'),3),date('@TODAY@','+500 days'),date('@TODAY@','-150 days'),'',date('@TODAY@','-60 days'),10),
    ('10000029','100001','Y'||substr(strftime('%Y%m%d','@TODAY@','-160 days'),3),date('@TODAY@','+620 days'),date('@TODAY@','-160 days'),'',date('@TODAY@','-60 days'),10),
    ('10000030','100001','U'||substr(strftime('%Y%m%d','@TODAY@','-700 days'),3),date('@TODAY@','+18 days'),date('@TODAY@','-700 days'),'',date('@TODAY@','-60 days'),6),
    ('10000030','100001','U'||substr(strftime('%Y%m%d','@TODAY@','-110 days'),3),date('@TODAY@','+760 days'),date('@TODAY@','-110 days'),'',date('@TODAY@','-60 days'),24),
    ('10000031','100001','R'||substr(strftime('%Y%m%d','@TODAY@','-90 days'),3),date('@TODAY@','+1000 days'),date('@TODAY@','-90 days'),'MJ'||substr(strftime('%Y%m','@TODAY@','-90 days'),3),date('@TODAY@','-60 days'),12),
    ('10000032','100001','','','','',date('@TODAY@','-60 days'),30),
    ('10000033','100001','','','','',date('@TODAY@','-60 days'),15),
    ('10000034','100001','','','','',date('@TODAY@','-60 days'),20);

-- stock per warehouse (sum of the batches), with the placeholder row of each warehouse
INSERT INTO jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj) VALUES
    ('100001','00000000',0,0,0,0),
    ('100002','00000000',0,0,0,0),
    ('100001','10000001',52,52,0,6.8),
    ('100002','10000001',100,100,0,6.8),
    ('100001','10000002',43,43,0,9.5),
    ('100001','10000003',20,20,0,13),
    ('100001','10000004',15,15,0,18),
    ('100001','10000005',20,20,0,3.2),
    ('100001','10000006',24,24,0,7.9),
    ('100001','10000007',60,60,0,3.5),
    ('100001','10000008',200,200,0,5.2),
    ('100002','10000008',500,500,0,5.2),
    ('100001','10000009',5,5,0,120),
    ('100001','10000010',18,18,0,52),
    ('100001','10000011',25,25,0,12),
    ('100001','10000012',80,80,0,1.2),
    ('100001','10000013',300,300,0,0.4),
    ('100001','10000014',10,10,0,25),
    ('100001','10000015',30,30,0,7),
    ('100001','10000016',6,6,0,9),
    ('100001','10000017',16,16,0,14),
    ('100001','10000018',40,40,0,5.5),
    ('100001','10000019',22,22,0,11),
    ('100001','10000020',35,35,0,3.8),
    ('100001','10000021',28,28,0,5),
    ('100001','10000022',30,30,0,4.5),
    ('100001','10000023',40,40,0,2.6),
    ('100001','10000024',24,24,0,10.5),
    ('100001','10000025',25,25,0,7.2),
    ('100001','10000026',18,18,0,8.8),
    ('100001','10000027',20,20,0,17),
    ('100001','10000028',8,8,0,98),
    ('100002','10000028',10,10,0,98),
    ('100001','10000029',10,10,0,70),
    ('100001','10000030',30,30,0,22),
    ('100001','10000031',12,12,0,45),
    ('100001','10000032',30,30,0,60),
    ('100001','10000033',15,15,0,90),
    ('100001','10000034',20,20,0,18);

-- goods ledger: opening stock of every goods and warehouse, at average cost
INSERT INTO jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_sl,gl_sysl,gl_dj,gl_je,gl_zje,gl_lr,gl_dzl,gl_cbj,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj,gl_fdmc,gl_checker,gl_chkrq,gl_note) VALUES
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000001','阿莫西林胶囊','AMXLJN','盒','0.25g*24粒','国药准字H20990001','100001','门店药房','','','','管理员',52,52,6.8,353.6,353.6,0,1,6.8,353.6,0,0,52,353.6,6.8,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000001','阿莫西林胶囊','AMXLJN','盒','0.25g*24粒','国药准字H20990001','100002','中心仓库','','','','管理员',100,100,6.8,680,680,0,1,6.8,680,0,0,100,680,6.8,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000002','布洛芬缓释胶囊','BLFHSJN','盒','0.3g*20粒','国药准字H20990002','100001','门店药房','','','','管理员',43,43,9.5,408.5,408.5,0,1,9.5,408.5,0,0,43,408.5,9.5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000003','头孢克肟分散片','TBKWFSP','盒','0.1g*6片','国药准字H20990003','100001','门店药房','','','','管理员',20,20,13,260,260,0,1,13,260,0,0,20,260,13,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000004','硝苯地平控释片','XBDPKSP','盒','30mg*7片','国药准字H20990004','100001','门店药房','','','','管理员',15,15,18,270,270,0,1,18,270,0,0,15,270,18,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000005','复方甘草片','FFGCP','瓶','100片','国药准字H20990005','100001','门店药房','','','','管理员',20,20,3.2,64,64,0,1,3.2,64,0,0,20,64,3.2,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000006','氨酚伪麻美芬片','AFWMMFP','盒','10片','国药准字H20990006','100001','门店药房','','','','管理员',24,24,7.9,189.6,189.6,0,1,7.9,189.6,0,0,24,189.6,7.9,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000007','维生素C片','WSSCP','瓶','0.1g*100片','国药准字H20990007','100001','门店药房','','','','管理员',60,60,3.5,210,210,0,1,3.5,210,0,0,60,210,3.5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000008','医用外科口罩','YYWKKZ','包','10只','国械注准20992140001','100001','门店药房','','','','管理员',200,200,5.2,1040,1040,0,1,5.2,1040,0,0,200,1040,5.2,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000008','医用外科口罩','YYWKKZ','包','10只','国械注准20992140001','100002','中心仓库','','','','管理员',500,500,5.2,2600,2600,0,1,5.2,2600,0,0,500,2600,5.2,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000009','电子血压计','DZXYJ','台','上臂式','国械注准20992070002','100001','门店药房','','','','管理员',5,5,120,600,600,0,1,120,600,0,0,5,600,120,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000010','血糖试纸','XTSZ','盒','50片','国械注准20992400003','100001','门店药房','','','','管理员',18,18,52,936,936,0,1,52,936,0,0,18,936,52,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000011','电子体温计','DZTWJ','支','笔式','国械注准20992070004','100001','门店药房','','','','管理员',25,25,12,300,300,0,1,12,300,0,0,25,300,12,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000012','医用棉签','YYMQ','包','50支','国械备20990005','100001','门店药房','','','','管理员',80,80,1.2,96,96,0,1,1.2,96,0,0,80,96,1.2,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000013','环保购物袋','HBGWD','个','大号','','100001','门店药房','','','','管理员',300,300,0.4,120,120,0,1,0.4,120,0,0,300,120,0.4,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000014','保温杯','BWB','个','500ml','','100001','门店药房','','','','管理员',10,10,25,250,250,0,1,25,250,0,0,10,250,25,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000015','板蓝根颗粒','BLGKL','袋','10g*20袋','国药准字Z20990011','100001','门店药房','','','','管理员',30,30,7,210,210,0,1,7,210,0,0,30,210,7,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000016','感冒清热颗粒','GMQRKL','盒','12g*10袋','国药准字Z20990012','100001','门店药房','','','','管理员',6,6,9,54,54,0,1,9,54,0,0,6,54,9,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000017','六味地黄丸','LWDHW','瓶','200丸','国药准字Z20990013','100001','门店药房','','','','管理员',16,16,14,224,224,0,1,14,224,0,0,16,224,14,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000018','藿香正气水','HXZQS','盒','10ml*10支','国药准字Z20990014','100001','门店药房','','','','管理员',40,40,5.5,220,220,0,1,5.5,220,0,0,40,220,5.5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000019','葡萄糖酸钙口服液','PTTSGKFY','盒','10ml*12支','国药准字H20990008','100001','门店药房','','','','管理员',22,22,11,242,242,0,1,11,242,0,0,22,242,11,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000020','碘伏消毒液','DFXDY','瓶','100ml','国械注准20990015','100001','门店药房','','','','管理员',35,35,3.8,133,133,0,1,3.8,133,0,0,35,133,3.8,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000021','创可贴','CKT','盒','100片','国械备20990016','100001','门店药房','','','','管理员',28,28,5,140,140,0,1,5,140,0,0,28,140,5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000022','医用酒精','YYJJ','瓶','75% 500ml','国械注准20990017','100001','门店药房','','','','管理员',30,30,4.5,135,135,0,1,4.5,135,0,0,30,135,4.5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000023','医用纱布块','YYSBK','包','8cm*8cm*10片','国械注准20990018','100001','门店药房','','','','管理员',40,40,2.6,104,104,0,1,2.6,104,0,0,40,104,2.6,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000024','奥美拉唑肠溶胶囊','AMLZCRJN','盒','20mg*14粒','国药准字H20990009','100001','门店药房','','','','管理员',24,24,10.5,252,252,0,1,10.5,252,0,0,24,252,10.5,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000025','盐酸二甲双胍片','YSEJSGP','盒','0.5g*20片','国药准字H20990010','100001','门店药房','','','','管理员',25,25,7.2,180,180,0,1,7.2,180,0,0,25,180,7.2,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000026','氯雷他定片','LLTDP','盒','10mg*6片','国药准字H20990011','100001','门店药房','','','','管理员',18,18,8.8,158.4,158.4,0,1,8.8,158.4,0,0,18,158.4,8.8,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000027','碳酸钙D3片','TSGD3P','瓶','60片','国药准字H20990012','100001','门店药房','','','','管理员',20,20,17,340,340,0,1,17,340,0,0,20,340,17,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000028','蛋白粉','DBF','罐','400g','国食健字G20990021','100001','门店药房','','','','管理员',8,8,98,784,784,0,1,98,784,0,0,8,784,98,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000028','蛋白粉','DBF','罐','400g','国食健字G20990021','100002','中心仓库','','','','管理员',10,10,98,980,980,0,1,98,980,0,0,10,980,98,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000029','鱼油软胶囊','YYRJN','瓶','1g*100粒','国食健字G20990022','100001','门店药房','','','','管理员',10,10,70,700,700,0,1,70,700,0,0,10,700,70,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000030','隐形眼镜护理液','YXYJHLY','瓶','360ml','国械注准20993160019','100001','门店药房','','','','管理员',30,30,22,660,660,0,1,22,660,0,0,30,660,22,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000031','软性亲水接触镜','RXQSJCJ','盒','月抛 6片','国械注准20993160020','100001','门店药房','','','','管理员',12,12,45,540,540,0,1,45,540,0,0,12,540,45,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000032','树脂眼镜片','SZYJP','副','1.56 非球面','','100001','门店药房','','','','管理员',30,30,60,1800,1800,0,1,60,1800,0,0,30,1800,60,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000033','板材眼镜架','BCYJJ','副','全框','','100001','门店药房','','','','管理员',15,15,90,1350,1350,0,1,90,1350,0,0,15,1350,90,'','管理员',date('@TODAY@','-60 days'),'期初库存'),
    ('qc','QC'||substr(strftime('%Y%m%d','@TODAY@','-60 days'),3)||'10001',date('@TODAY@','-60 days'),'10000034','老花镜','LHJ','副','+2.00','','100001','门店药房','','','','管理员',20,20,18,360,360,0,1,18,360,0,0,20,360,18,'','管理员',date('@TODAY@','-60 days'),'期初库存');

-- customers: the walk-in retail customer and a clinic on price type 2
INSERT INTO jxc_khxx (kh_sn,kh_name,kt_sn,kh_lxr,kh_tele,kh_address,kh_default,kh_forbid,kh_lwje) VALUES
    ('100001','零售客户','1000','','','',1,0,0),
    ('100002','城南社区卫生服务站','1002','吴医生','0571-86005678','江城市城南路12号',0,0,0);

-- quotations of the clinic
INSERT INTO jxc_khbj (kh_sn,g_sn,kb_bj) VALUES
    ('100002','10000008',9.2),
    ('100002','10000020',8);

-- suppliers
INSERT INTO jxc_ghsxx (ghs_sn,ghs_name,ghs_lxr,ghs_tele,ghs_address,ghs_default,ghs_forbid) VALUES
    ('100001','禾泽医药供应链有限公司','钱经理','0571-86007788','江城市经开区6号',1,0),
    ('100002','睿瞳光学有限公司','郑经理','0571-86009900','江城市光明路20号',0,0);

-- member classes by accumulated points
INSERT INTO jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) VALUES
    ('01','普通会员',1,0,999),
    ('02','银卡会员',0.95,1000,4999),
    ('03','金卡会员',0.9,5000,19999),
    ('04','钻石会员',0.85,20000,99999999);

-- bonus groups: none, 10% on top-ups, amount rules, spend reward
INSERT INTO jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) VALUES
    ('01','无优惠',1,1,0,0),
    ('02','充值赠送10%',0,1.1,0,0),
    ('03','充值满额赠送',2,1,0,0),
    ('04','消费满100返2元',1,1,100,2),
    ('05','充值赠送10%，消费满50返1元',0,1.1,50,1);

-- top-up bonus rules of the group 充值满额赠送
INSERT INTO jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_txt,hs_note) VALUES
    ('01',500,50,0,0,'充值后立即全额赠送',''),
    ('02',1000,120,1,10,'按月赠送','充值1000元赠送120元，每月到账10元'),
    ('03',2000,300,3,5,'按天赠送','充值2000元赠送300元，每天到账5元');

-- members: 100001 stands for walk-in customers in gift redemptions; 8800005 has expired, 8800006 is disabled;
-- 8800007 shares 李娜's telephone; 8800008 has a password and a card valid for half a year
INSERT INTO jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_mm,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_zje,hy_cs,hy_ye,hy_status,hy_sj,hy_qx,hy_dqrq,hy_sr,hy_jrrq,hy_sex,hy_tele,hy_mobile,hy_email,hy_zjlx,hy_zjhm,hy_dwzy,hy_address,hy_qtxx,hy_note,hy_cg,hy_syje,hy_xjsyje,hy_fsn) VALUES
    ('100001','000000','普通顾客','PTGK','','01','01',0,0,0,0,0,0,0,0,0,NULL,'2000-01-01',date('@TODAY@','-720 days'),'男','','','','','','','','','散客兑换赠品时使用，不发卡',0,0,0,''),
    ('100002','8800001','张伟','ZW','','02','02',980,1280,300,12805.5,46,5,1,1,0,NULL,'1985-03-12',date('@TODAY@','-400 days'),'男','','13800000001','','','','','','','',0,0,0,''),
    ('100003','8800002','李娜','LN','123456','03','03',6500,6500,1250,65005,120,5,1,1,0,NULL,'1979-11-02',date('@TODAY@','-400 days'),'女','057186001111','13900000002','','','','','','','',0,0,0,''),
    ('100004','8800003','王芳','WF','','01','01',120,120,0,1203,8,3,1,1,0,NULL,'1992-07-21',date('@TODAY@','-400 days'),'女','','13700000003','','','','','','','',0,0,0,''),
    ('100005','8800004','刘洋','LY','','04','04',20500,21000,5000,210008,310,8,1,1,0,NULL,'1968-05-30',date('@TODAY@','-400 days'),'男','','13600000004','','','','','','','',0,0,0,''),
    ('100006','8800005','陈静','CJ','','01','01',35,35,20,356,3,6,1,1,1,date('@TODAY@','-10 days'),'1990-12-01',date('@TODAY@','-400 days'),'女','','13500000005','','','','','','','会员卡已过期',0,0,0,''),
    ('100007','8800006','赵磊','ZL','','01','01',0,0,0,0,0,0,0,1,0,NULL,'1988-08-18',date('@TODAY@','-400 days'),'男','','13300000006','','','','','','','会员卡已停用',0,0,0,''),
    ('100008','8800007','李明','LM','','02','01',1500,1500,80,15020,25,0,1,1,0,NULL,'2008-04-16',date('@TODAY@','-200 days'),'男','057186001111','13900000012','','','','','','','',0,0,0,''),
    ('100009','8800008','孙悦','SY','666666','03','02',5200,5200,600,52030,60,0,1,1,1,date('@TODAY@','+180 days'),'1995-09-09',date('@TODAY@','-185 days'),'女','','13800000008','','','','','','','',0,0,0,'');

-- top-up bonuses of 张伟 released by his purchases: 10 yuan a month (the last release last
-- month, so the first sale this month releases it) and 1 yuan a day (the last release yesterday)
INSERT INTO jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) VALUES
    ('XF' || substr(strftime('%Y%m%d','@TODAY@','start of month','-1 month'),3) || '10001','100002',date('@TODAY@','start of month','-1 month'),500,0,0,0,500,0,0,0,0,'管理员','充值500元赠送60元，每月消费到账10元','储值卡续费',date('@TODAY@','start of month','-1 month'),2,10,50),
    ('XF' || substr(strftime('%Y%m%d','@TODAY@','-1 day'),3) || '10001','100002',date('@TODAY@','-1 day'),200,0,0,0,200,0,0,0,0,'管理员','充值200元赠送30元，每天消费到账1元','储值卡续费',date('@TODAY@','-1 day'),4,1,29);
