/*
 * Sorts links into kinds, forms the link texts the engines are given, and keeps the parts of the
 * shared link state that need more than a plain get or set. Getters return copies made under
 * lock_, so a caller's value stays its own while another thread changes the link. Task hashes pass
 * IsTaskHash before the lock is taken, and a refused one leaves the stored hash as it was.
 */
#include "controller/media_link.h"

#include "platform/text.h"

#include <cstring>

namespace vexo {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

constexpr size_t kMaxProductLink = 2047;

}  // namespace

LinkKind ClassifyLink(const std::wstring& url) {
    const std::wstring u = UpperCase(url);
    if (StartsWith(u, L"VEXO://")) return LinkKind::Product;
    if (StartsWith(u, L"VXHTP://")) return LinkKind::ProductHttp;
    if (StartsWith(u, L"BDHD://")) return LinkKind::External;
    if (StartsWith(u, L"VXLIVE://")) return LinkKind::Live;
    if (u.find(L".TORRENT") != std::wstring::npos) return LinkKind::Torrent;
    if (StartsWith(u, L"HTTP://")) return LinkKind::Http;
    return LinkKind::Local;
}

bool IsNetworkKind(LinkKind kind) { return kind != LinkKind::Local; }

std::wstring NormalizeProductLink(const std::wstring& url) {
    std::wstring s = url;
    while (!s.empty() && s.back() == L'|') s.pop_back();
    // Each pass erases one bar and searches from the start again, so a run of any length shrinks
    // to a single bar.
    for (size_t at; (at = s.find(L"||")) != std::wstring::npos;) s.erase(at, 1);
    size_t bars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'|' && ++bars == 3) {
            s.resize(i + 1);
            break;
        }
    }
    if (bars < 3) s += L'|';  // the trailing bar removed above comes back
    if (s.size() > kMaxProductLink) s.resize(kMaxProductLink);
    return s;
}

bool IsOpenablePath(const std::wstring& path) {
    return (!path.empty() && path[0] == L'\\') || (path.size() > 1 && path[1] == L':');
}

std::wstring TaskOpenText(const std::string& taskHash, bool live) {
    return FormatW(live ? L"vxlive://%ls|0|" : L"hash://%ls|0|", ToWide(taskHash).c_str());
}

bool IsTaskHash(const char* buffer, size_t size) {
    if (!buffer || size < static_cast<size_t>(kTaskHashLength)) return false;
    for (int i = 0; i < kTaskHashLength; ++i)
        if (buffer[i] < 0x21 || buffer[i] > 0x7E) return false;
    // A buffer of exactly the hash length needs no terminator, so the setters write their own; a
    // longer one must have its zero right after the hash.
    return size == static_cast<size_t>(kTaskHashLength) || buffer[kTaskHashLength] == '\0';
}

bool MediaLink::ReplaceMediaUrl(const std::wstring& expected, const std::wstring& replacement) {
    std::lock_guard<std::mutex> hold(lock_);
    if (mediaUrl_ != expected) return false;
    mediaUrl_ = replacement;
    return true;
}

std::string MediaLink::TaskHash() const {
    std::lock_guard<std::mutex> hold(lock_);
    return taskHash_;
}

bool MediaLink::SetTaskHash(const char* buffer, size_t size) {
    if (!IsTaskHash(buffer, size)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    std::memcpy(taskHash_, buffer, kTaskHashLength);
    taskHash_[kTaskHashLength] = '\0';
    return true;
}

void MediaLink::ClearTaskHash() {
    std::lock_guard<std::mutex> hold(lock_);
    taskHash_[0] = '\0';
}

std::string MediaLink::SecondTaskHash() const {
    std::lock_guard<std::mutex> hold(lock_);
    return secondTaskHash_;
}

bool MediaLink::SetSecondTaskHash(const char* buffer, size_t size) {
    if (!IsTaskHash(buffer, size)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    std::memcpy(secondTaskHash_, buffer, kTaskHashLength);
    secondTaskHash_[kTaskHashLength] = '\0';
    return true;
}

void MediaLink::ClearSecondTaskHash() {
    std::lock_guard<std::mutex> hold(lock_);
    secondTaskHash_[0] = '\0';
}

std::string MediaLink::FinishedItem() const {
    std::lock_guard<std::mutex> hold(lock_);
    return finishedItem_;
}

void MediaLink::SetFinishedItem(const std::string& hash) {
    std::lock_guard<std::mutex> hold(lock_);
    // Longer text is cut so that the terminator still fits.
    const size_t n = hash.size() < sizeof(finishedItem_) - 1 ? hash.size() : sizeof(finishedItem_) - 1;
    std::memcpy(finishedItem_, hash.data(), n);
    finishedItem_[n] = '\0';
}

void MediaLink::ClearFinishedItem() {
    std::lock_guard<std::mutex> hold(lock_);
    std::memset(finishedItem_, 0, sizeof(finishedItem_));
}

}  // namespace vexo
