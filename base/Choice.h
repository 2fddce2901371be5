#pragma once

#include "base/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace dm {

// One value of a choice the user makes in the window, on the command line and
// in the settings file, with its spelling in each. A choice is one array of
// these; the window lists the captions in the array's order.
template <class T> struct Choice {
    T value;
    std::string_view key;     // in the settings file
    std::string_view word;    // on the command line
    std::string_view caption; // in the window
};

// The entry of the value, or the first entry when the value is in none.
template <class Table, class T> constexpr const auto& choiceOf(const Table& table, T value) {
    for (const auto& choice : table)
        if (choice.value == value)
            return choice;
    return *std::begin(table);
}

// The position of the value in the table, or 0 when it is in none.
template <class Table, class T> constexpr int choiceIndex(const Table& table, T value) {
    int at = 0;
    for (const auto& choice : table) {
        if (choice.value == value)
            return at;
        ++at;
    }
    return 0;
}

// The value is one of the table's.
template <class Table, class T> constexpr bool isChoice(const Table& table, T value) {
    for (const auto& choice : table)
        if (choice.value == value)
            return true;
    return false;
}

namespace detail {
template <class Table, class Spelling>
auto choiceBySpelling(const Table& table, std::string_view text, Spelling spelling) {
    std::optional<decltype(std::begin(table)->value)> found;
    for (const auto& choice : table)
        if (!found && equalIgnoringCase(spelling(choice), text))
            found = choice.value;
    return found;
}
} // namespace detail

// The value whose settings key is the text, in any letter case.
template <class Table> auto choiceByKey(const Table& table, std::string_view text) {
    return detail::choiceBySpelling(table, text, [](const auto& choice) { return choice.key; });
}

// The value whose command-line word is the text, in any letter case.
template <class Table> auto choiceByWord(const Table& table, std::string_view text) {
    return detail::choiceBySpelling(table, text, [](const auto& choice) { return choice.word; });
}

// The command-line words of the entries `keep` takes, as a message lists
// them: "a, b or c".
template <class Table, class Keep> std::string choiceWords(const Table& table, Keep keep) {
    std::size_t count = 0;
    for (const auto& choice : table)
        count += keep(choice) ? 1 : 0;
    std::string words;
    std::size_t i = 0;
    for (const auto& choice : table) {
        if (!keep(choice))
            continue;
        words += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        words += choice.word;
        ++i;
    }
    return words;
}

// The command-line words of every entry.
template <class Table> std::string choiceWords(const Table& table) {
    return choiceWords(table, [](const auto&) { return true; });
}

// The command-line words as a usage line lists them: "a|b|c".
template <class Table> std::string choiceBar(const Table& table) {
    std::string words;
    for (const auto& choice : table)
        words += (words.empty() ? "" : "|") + std::string(choice.word);
    return words;
}

} // namespace dm
