// The link a player plays and what the network engine made of it, shared by
// the user-interface thread and the link resolver under one lock; plus the
// pure rules for telling link kinds apart and forming the texts the engines
// are given.
#pragma once

#include "controller/engine_interfaces.h"

#include <atomic>
#include <mutex>
#include <string>

namespace vexo {

enum class LinkKind {
    Product,      // "vexo://size|hash|name|"
    ProductHttp,  // "vxhtp://"
    Http,         // "http://" without ".torrent"
    External,     // "bdhd://", resolved to another link first
    Torrent,      // ".torrent" anywhere
    Live,         // "vxlive://"
    Local,        // anything else: a file path
};

// Classified on an upper-case copy; the link itself keeps its case.
LinkKind ClassifyLink(const std::wstring& url);
bool IsNetworkKind(LinkKind kind);

// A product link cut to its first three fields: trailing "|" removed,
// every "||" made "|", cut after the third "|", at most 2047 characters.
std::wstring NormalizeProductLink(const std::wstring& url);

// Only a path starting with "\" or with ":" as second character is opened.
bool IsOpenablePath(const std::wstring& path);

// What the media engine is asked to open for a network or live task.
std::wstring TaskOpenText(const std::string& taskHash, bool live);

// A hash the engine filled: exactly 40 printable characters before any zero.
bool IsTaskHash(const char* buffer, size_t size);

// How the media URL came about: given by the page, resolved from an
// external link, or made from a file of the browser's cache.
constexpr int kResolvedNone = 0;
constexpr int kResolvedFromExternal = 1;
constexpr int kResolvedFromImage = 2;

class MediaLink {
public:
    MediaLink() = default;
    MediaLink(const MediaLink&) = delete;
    MediaLink& operator=(const MediaLink&) = delete;

    std::wstring MediaUrl() const { return Get(mediaUrl_); }
    void SetMediaUrl(const std::wstring& url) { Set(mediaUrl_, url); }
    // The resolver rewrites the link only while it is still the one it
    // started from (the page may have put a new one meanwhile).
    bool ReplaceMediaUrl(const std::wstring& expected, const std::wstring& replacement);
    std::wstring PageUrl() const { return Get(pageUrl_); }
    void SetPageUrl(const std::wstring& url) { Set(pageUrl_, url); }
    std::wstring LastOpened() const { return Get(lastOpened_); }
    void SetLastOpened(const std::wstring& url) { Set(lastOpened_, url); }

    // The current task; empty when none.
    std::string TaskHash() const;
    // False (and nothing kept) unless the buffer holds a task hash.
    bool SetTaskHash(const char* buffer, size_t size);
    void ClearTaskHash();
    // The hash captured when the task was added, reported when play ends.
    std::string FinishedItem() const;
    void SetFinishedItem(const std::string& hash);
    void ClearFinishedItem();

    // The page said the link came from an external link (and its page).
    void SetExternalSource(const std::wstring& externalLink, const std::wstring& pageAddress) {
        std::lock_guard<std::mutex> hold(lock_);
        resolvedKind_ = kResolvedFromExternal;
        savedExternalLink_ = externalLink;
        savedPageAddress_ = pageAddress;
    }
    void SetResolvedKind(int kind) {
        std::lock_guard<std::mutex> hold(lock_);
        resolvedKind_ = kind;
    }
    int ResolvedKind() const {
        std::lock_guard<std::mutex> hold(lock_);
        return resolvedKind_;
    }

    // The page's next page and next episode, read by the task monitor.
    std::wstring NextWebPage() const { return Get(nextWebPage_); }
    void SetNextWebPage(const std::wstring& text) { Set(nextWebPage_, text); }
    std::wstring NextEpisode() const { return Get(nextEpisode_); }
    void SetNextEpisode(const std::wstring& text) { Set(nextEpisode_, text); }
    // The prefetched next episode's task.
    std::string SecondTaskHash() const;
    bool SetSecondTaskHash(const char* buffer, size_t size);
    void ClearSecondTaskHash();

    bool NetworkTask() const { return networkTask_; }
    void SetNetworkTask(bool on) { networkTask_ = on; }

private:
    std::wstring Get(const std::wstring& field) const {
        std::lock_guard<std::mutex> hold(lock_);
        return field;
    }
    void Set(std::wstring& field, const std::wstring& value) {
        std::lock_guard<std::mutex> hold(lock_);
        field = value;
    }

    mutable std::mutex lock_;
    std::wstring mediaUrl_;
    std::wstring pageUrl_;
    std::wstring lastOpened_;
    char taskHash_[kTaskHashLength + 1] = {};
    char finishedItem_[kFinishedItemLength] = {};
    char secondTaskHash_[kTaskHashLength + 1] = {};
    std::wstring nextWebPage_;
    std::wstring nextEpisode_;
    std::atomic<bool> networkTask_{false};
    int resolvedKind_ = 0;
    std::wstring savedExternalLink_;
    std::wstring savedPageAddress_;
};

}  // namespace vexo
