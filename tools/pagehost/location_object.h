// A window's location: "href" reads the window's address; writing a string
// to it navigates that window, which the page host records.
#pragma once

#include "tools/pagehost/host_object.h"
#include "tools/pagehost/page_names.h"

#include <functional>
#include <string>

namespace vexo::pagehost {

// depth: 0 for the top window, 1 for the frame inside it, ...
using Navigator = std::function<void(int depth, const std::string& url)>;

class LocationObject : public HostObject {
public:
    LocationObject(const PageNames& names, int depth, std::string href, Navigator navigate)
        : names_(names), depth_(depth), href_(std::move(href)), navigate_(std::move(navigate)) {}

    std::string Describe() const override { return "location (depth " + std::to_string(depth_) + ")"; }
    bool HasProperty(NPIdentifier name) override { return name == names_.href; }
    bool GetProperty(NPIdentifier name, NPVariant* result) override;
    bool SetProperty(NPIdentifier name, const NPVariant* value) override;

    // What writing href does; false for a value that is not a string.
    bool Navigate(const NPVariant& value);
    const std::string& href() const { return href_; }

private:
    PageNames names_;
    int depth_;
    std::string href_;
    Navigator navigate_;
};

}  // namespace vexo::pagehost
