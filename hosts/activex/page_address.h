// Where the control's page is, found from its client site: the top
// window's location through the document's chain of frames, or else the
// address the top-level browser shows.
#pragma once

#include "platform/com.h"

#include <exdisp.h>
#include <mshtml.h>
#include <oleidl.h>

#include <string>

namespace vexo::activex {

// Frames deeper than this are not followed: there is no top location then.
constexpr int kMaxFrameDepth = 32;

// The location of the top window of the site's document: the first window
// up the chain whose parent has the same address (or none). Null when the
// site has no HTML document or an address cannot be read (a parent frame of
// another domain).
ComRef<IHTMLLocation> FindTopLocation(IOleClientSite* site);

// The web browser the site's container runs in, through its service
// provider (top-level browser, then the web browser application).
ComRef<IWebBrowser2> FindTopBrowser(IOleClientSite* site);

// The top location's href, else the browser's LocationURL, else empty.
std::wstring FindPageAddress(IOleClientSite* site);

}  // namespace vexo::activex
