/*
 * Runs each line key's steps: change the lines first, then refresh the total and status.
 */
#include "sales/saleFlow.h"

namespace pos {

void deleteLine(SaleScreen& sale, int row) {
    sale.delCurrRec(row);
    sale.updateBottomHjje();
}

void deleteAllLines(SaleScreen& sale) {
    sale.delAllRec();
    sale.updateBottomHjje();
}

void reloadLines(SaleScreen& sale) {
    sale.openGridViewData(sale.saleNumber);
    // The refresh also rounds the line amounts when the shop rounds them.
    sale.updateBottomHjje();
}

}  // namespace pos
