// Lets an element tell, after a call that may have deleted it (a
// notification whose owner unloads the tree), whether it still exists.
#pragma once

#include <memory>

namespace vexo {

class LifeToken {
public:
    class Watch {
    public:
        explicit Watch(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
        bool Alive() const { return *alive_; }

    private:
        std::shared_ptr<const bool> alive_;
    };

    LifeToken() : alive_(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { *alive_ = false; }

    // Taken before the call; asked after it.
    Watch Observe() const { return Watch(alive_); }

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace vexo
