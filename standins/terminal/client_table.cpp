/*
 * Keeps an open process handle per cookie, so a client's end can be noticed without its help.
 */
#include "standins/terminal/client_table.h"

namespace vexo::terminal {

LRESULT ClientTable::Add(DWORD pid) {
    UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    // Zero reports failure, which is why cookies start at 1.
    if (!process) return 0;
    LRESULT cookie = next_++;
    if (next_ <= 0) next_ = 1;
    clients_.emplace(cookie, std::move(process));
    return cookie;
}

bool ClientTable::Remove(LRESULT cookie) { return clients_.erase(cookie) == 1; }

bool ClientTable::DropEnded() {
    bool dropped = false;
    for (auto it = clients_.begin(); it != clients_.end();) {
        // A process handle is signalled once its process has ended; the zero wait only polls.
        if (::WaitForSingleObject(it->second.get(), 0) == WAIT_OBJECT_0) {
            it = clients_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace vexo::terminal
