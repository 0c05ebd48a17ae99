#pragma once

#include <memory>

namespace pelmora::test {

// The 8-bit code page that older copies' settings and language files are
// read in, Windows-`codePage` ("1252", "1251") for as long as this lives
// where a test can choose it (POSIX: the locale's variables). Where the
// system fixes it for the whole process (Windows), Chosen() says whether it
// is that one already, and a test skips otherwise.
class LegacyCodePage {
public:
    explicit LegacyCodePage(unsigned codePage);
    LegacyCodePage(const LegacyCodePage&) = delete;
    LegacyCodePage& operator=(const LegacyCodePage&) = delete;
    ~LegacyCodePage();

    bool Chosen() const { return chosen_; }

private:
    struct Choice;
    std::unique_ptr<Choice> choice_;
    bool chosen_ = false;
};

} // namespace pelmora::test
