#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace dm {

// Finds a text in a stream of characters. Characters that may begin the text
// are held back until it is complete or cannot be; the others are released,
// in order, to the caller.
class TextFinder {
public:
    explicit TextFinder(std::string text) : text_(std::move(text)) {}

    // Adds one character; release(char) is called for each character that is
    // not part of the text. Gives true when the text has just been completed.
    template <class Release> bool add(char c, Release&& release) {
        held_ += c;
        while (!held_.empty() && !std::string_view(text_).starts_with(held_)) {
            const char first = held_.front();
            held_.erase(0, 1);
            release(first);
        }
        if (held_.size() < text_.size())
            return false;
        held_.clear();
        return true;
    }

    const std::string& text() const { return text_; }
    const std::string& held() const { return held_; }
    void drop() { held_.clear(); }

private:
    std::string text_;
    std::string held_;
};

} // namespace dm
