#include "members/smsNotice.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "common/docNumbers.h"
#include "common/reportText.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace pos {

namespace {

bool sameLetters(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Whether `text` holds `key` at `at`, letter case ignored.
bool matchesAt(const std::string& text, size_t at, const std::string& key) {
    if (key.empty() || text.size() - at < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (!sameLetters(text[at + i], key[i])) return false;
    return true;
}

// `text` in the character set `charset`; UTF-8 as it is, and also when the
// system cannot convert to that set. A character the set lacks becomes "?".
std::string inCharset(const std::string& text, const std::string& charset) {
    const std::string upper = upperAscii(trimBlanks(charset));
    if (upper.empty() || upper == "UTF-8" || upper == "UTF8") return text;
    // A byte that is not UTF-8 becomes "?" rather than lose the message.
    return convertCharset(text, "UTF-8", upper + "//TRANSLIT", "?").value_or(text);
}

std::string urlEncoded(CURL* curl, const std::string& value) {
    char* e = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
    if (!e) return {};
    std::string r(e);
    curl_free(e);
    return r;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Ends a transfer in progress once the program has stopped waiting for it.
int abortWhenDropped(void* dropped, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(dropped)->load() ? 1 : 0;
}

struct SmsRequest {
    std::string url, body;
    std::chrono::milliseconds connect, whole;
};

void perform(const SmsRequest& r, std::atomic<bool>& dropped) {
    CURL* curl = curl_easy_init();
    if (!curl) return;
    curl_slist* headers = curl_slist_append(
        nullptr, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // The gateway gets the whole form at once, never an "Expect: 100-continue" wait.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // The gateway is addressed directly, whatever proxy the environment names.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.whole.count()));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenDropped);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &dropped);
    curl_easy_perform(curl);  // the answer and any failure are of no concern to the till
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

}  // namespace

std::string fillSmsTemplate(std::string text, const SmsValues& values) {
    // One pass over the template, so a value that happens to contain a
    // placeholder is never filled in its turn.
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        bool filled = false;
        for (const auto& [key, value] : values)
            if (matchesAt(text, at, key)) {
                out += value;
                at += key.size();
                filled = true;
                break;
            }
        if (!filled) out += text[at++];
    }
    return out;
}

std::string smsRequestBody(const std::string& user, const std::string& password,
                           const std::string& mobile, const std::string& message,
                           const std::string& charset) {
    CURL* curl = curl_easy_init();
    std::string body = "username=" + urlEncoded(curl, user) +
                       "&passwd=" + urlEncoded(curl, password) +
                       "&phone=" + urlEncoded(curl, mobile) +
                       "&msg=" + urlEncoded(curl, inCharset(message, charset)) +
                       "&needstatus=true&port=&sendtime=";
    if (curl) curl_easy_cleanup(curl);
    return body;
}

std::string smsGatewayUrl(const std::string& host) {
    const std::string h = trimBlanks(host);
    return "http://" + h + (h.find(':') == std::string::npos ? ":8500" : "") + "/shortMessage?";
}

void sendSms(const SystemParameters& settings, const std::string& mobile,
             const std::string& message) {
    if (!isTrue(settings.cs_sms) || mobile.empty() || settings.sms_user.empty() ||
        settings.sms_pwd.empty() || trimBlanks(settings.sms_host).empty())
        return;
    SmsOutbox::instance().post(
        smsGatewayUrl(settings.sms_host),
        smsRequestBody(settings.sms_user, settings.sms_pwd, mobile, message, settings.sms_charset));
}

void sendMemberNotice(PosContext& ctx, const std::string& memberSn, const std::string& mobile,
                      const std::string& text) {
    const SystemParameters& p = ctx.params;
    if (!isTrue(p.cs_sms) || mobile.empty()) return;
    const std::string message = text + "【" + p.sms_sign + "】";
    sendSms(p, mobile, message);
    // The record says the notice was composed and handed to the gateway,
    // whatever became of it there.
    try {
        TF_DataModule& db = ctx.db;
        TF_DataModule::Transaction tx(db);
        const std::string number = getNewDjh(ctx, "jxc_smshy", "gl_djh", "SM");
        db.execSql(
            "insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,sms_rq,sms_note,a_name) values (" +
            sqlQuote(number) + "," + sqlQuote(memberSn) + "," + sqlQuote(mobile) + "," +
            sqlQuote(ctx.clock.now().dateTime()) + "," + sqlQuote(message) + "," +
            sqlQuote(ctx.session.operatorName) + ")");
        tx.commit();
    } catch (const std::exception& e) {
        // The posting the notice tells of has committed; it must not look failed.
        logIgnored("recording the member notice", e.what());
    }
}

struct SmsOutbox::State {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<SmsRequest> queue;
    bool sending = false;
    bool closing = false;
    std::atomic<bool> dropped{false};
    std::chrono::milliseconds connect = kConnectTimeout, whole = kRequestTimeout;
    std::thread worker;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return closing || !queue.empty(); });
            if (queue.empty()) return;
            SmsRequest r = std::move(queue.front());
            queue.pop_front();
            sending = true;
            lock.unlock();
            perform(r, dropped);
            lock.lock();
            sending = false;
            idle.notify_all();
        }
    }
};

SmsOutbox& SmsOutbox::instance() {
    static SmsOutbox outbox;
    return outbox;
}

SmsOutbox::SmsOutbox() : state_(new State) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    state_->worker = std::thread([s = state_] { s->run(); });
}

SmsOutbox::~SmsOutbox() {
    {
        std::unique_lock lock(state_->mutex);
        state_->closing = true;
        state_->wake.notify_all();
        state_->idle.wait_for(lock, kGracePeriod,
                              [&] { return state_->queue.empty() && !state_->sending; });
        // Past the grace period the rest is dropped and a transfer under way ends.
        state_->queue.clear();
        state_->dropped = true;
    }
    state_->worker.join();
    delete state_;
    curl_global_cleanup();
}

void SmsOutbox::post(std::string url, std::string body) {
    std::lock_guard lock(state_->mutex);
    if (state_->closing) return;
    state_->queue.push_back({std::move(url), std::move(body), state_->connect, state_->whole});
    state_->wake.notify_all();
}

bool SmsOutbox::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout,
                                 [&] { return state_->queue.empty() && !state_->sending; });
}

void SmsOutbox::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds whole) {
    std::lock_guard lock(state_->mutex);
    state_->connect = connect;
    state_->whole = whole;
}

}  // namespace pos
