// The terminal's registrations: one cookie per engine start, each watching
// the client process so that a client that dies without saying goodbye is
// dropped as well.
#pragma once

#include "platform/handle.h"

#include <map>

namespace vexo::terminal {

class ClientTable {
public:
    // A new registration for process `pid`; 0 when that process cannot be
    // opened for waiting.
    LRESULT Add(DWORD pid);
    bool Remove(LRESULT cookie);
    // Drops the registrations whose process has ended; true when any went.
    bool DropEnded();
    size_t size() const { return clients_.size(); }

private:
    std::map<LRESULT, UniqueHandle> clients_;
    LRESULT next_ = 1;
};

}  // namespace vexo::terminal
