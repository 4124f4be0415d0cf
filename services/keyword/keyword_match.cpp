/*
 * Reduces the subject to the texts its mode calls for, then walks the child elements of the
 * keywords file and compares each list with the text its tag selects. A link is first put in
 * clear, so that its hash and name can be compared; a text feeds only the content lists and an
 * address only the weburl lists. The first matching piece ends the search.
 */
#include "services/keyword/keyword_match.h"

#include "platform/text.h"
#include "services/keyword/link_codes.h"
#include "services/keyword/link_parts.h"
#include "services/keyword/weburl_pattern.h"
#include "services/scrambled/scrambled_xml.h"
#include "services/xml/xml_node_list.h"

#include <cwctype>

namespace vexo {

namespace {

constexpr size_t kHashChars = 40;

struct Targets {
    std::wstring content;
    std::wstring hash;
    std::wstring host;
};

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// The product's http links carry their task hash scrambled in the segment
// before the file name; its "vxhtp://" links are whole http links encoded.
std::wstring LinkInClear(std::wstring link) {
    const std::wstring lower = LowerCase(link);
    if (StartsWith(lower, L"http://")) {
        const size_t last = link.rfind(L'/');
        const size_t before = last > 0 ? link.rfind(L'/', last - 1) : std::wstring::npos;
        if (before == std::wstring::npos || last - before != kHashChars + 1) return link;
        const std::wstring segment = link.substr(before + 1, kHashChars);
        const std::wstring clear = ToWide(UnscrambleHashSegment(ToBytes(segment)));
        // The segment is replaced wherever it occurs, and the search goes on behind the inserted
        // text so that this is not replaced again.
        for (size_t at = link.find(segment); at != std::wstring::npos; at = link.find(segment, at + clear.size()))
            link.replace(at, segment.size(), clear);
        return link;
    }
    if (StartsWith(lower, L"vxhtp://")) {
        const std::optional<std::string> address = DecodeHttpLink(ToBytes(link.substr(8)));
        return L"http://" + (address ? ToWide(*address) : std::wstring());
    }
    return link;
}

// An unknown mode leaves all three texts empty, and then no list can match.
Targets FillTargets(const std::wstring& subject, int mode) {
    Targets targets;
    if (mode == kKeywordModeText) {
        targets.content = LowerCase(subject);
    } else if (mode == kKeywordModeAddress) {
        targets.host = GetUrlHost(subject);
    } else if (mode == kKeywordModeLink) {
        const MediaLinkParts parts = SplitMediaLink(LinkInClear(subject));
        targets.hash = parts.hash;
        targets.content = parts.name;
    }
    return targets;
}

std::wstring Trimmed(const std::wstring& text) {
    size_t first = 0, end = text.size();
    while (first < end && std::iswspace(text[first])) ++first;
    while (end > first && std::iswspace(text[end - 1])) --end;
    return text.substr(first, end - first);
}

// Pieces are split at semicolons, trimmed and lowered: " Foo ;;bar" is tried as "foo" and "bar".
bool ListMatches(const std::wstring& text, const std::wstring& target, bool webUrl) {
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find(L';', from);
        const std::wstring piece =
            LowerCase(Trimmed(text.substr(from, bar == std::wstring::npos ? std::wstring::npos : bar - from)));
        // An empty piece is skipped, since find() would report it in any target.
        if (!piece.empty()) {
            if (webUrl ? WebUrlPieceMatches(piece, target) : target.find(piece) != std::wstring::npos)
                return true;
        }
        if (bar == std::wstring::npos) return false;
        from = bar + 1;
    }
}

}  // namespace

int MatchKeywords(const std::wstring& keywordsFile, const std::wstring& subject, int mode) {
    const Targets targets = FillTargets(subject, mode);
    CXmlDoc doc;
    CXmlNode root;
    CXmlNodeList lists;
    if (!doc.Create() || !LoadScrambledXml(keywordsFile, doc) || !doc.GetDocumentElement(root) ||
        !root.GetChildNodes(lists))
        return 0;
    const int count = lists.GetLength();
    for (int i = 0; i < count; ++i) {
        CXmlNode list;
        if (!lists.GetItem(i, list)) continue;
        const std::wstring tag = list.GetTagName();
        const std::wstring* target = nullptr;
        bool webUrl = false;
        // A tag merely containing "content" takes this branch, whereas the other two names must
        // match exactly.
        if (tag.find(L"content") != std::wstring::npos) {
            target = &targets.content;
        } else if (tag == L"hash" && !targets.hash.empty()) {
            target = &targets.hash;
        } else if (tag == L"weburl" && !targets.host.empty()) {
            target = &targets.host;
            webUrl = true;
        }
        if (target && ListMatches(list.GetText(), *target, webUrl)) return 1;
    }
    return 0;
}

}  // namespace vexo
