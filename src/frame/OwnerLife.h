#pragma once
// "Is the owner still alive?" for call-backs that may outlive their owner
// (timers, timelines, touch handlers, layout bindings). The owner keeps an
// OwnerLife as a member; a call-back captures a token and checks it before
// touching the owner. renew() ends every token handed out so far, for an
// owner that cancels its pending call-backs without dying.

#include <memory>

class OwnerLife {
public:
    class Token {
    public:
        Token() = default;
        bool alive() const { return !anchor_.expired(); }
        bool expired() const { return anchor_.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class OwnerLife;
        explicit Token(const std::shared_ptr<const char>& anchor) : anchor_(anchor) {}
        std::weak_ptr<const char> anchor_;
    };

    OwnerLife() = default;
    // A copy is a new owner: it never shares the original's tokens.
    OwnerLife(const OwnerLife&) : OwnerLife() {}
    OwnerLife& operator=(const OwnerLife&) { return *this; }

    Token token() const { return Token(anchor_); }
    void renew() { anchor_ = std::make_shared<const char>(); }

private:
    std::shared_ptr<const char> anchor_ = std::make_shared<const char>();
};
