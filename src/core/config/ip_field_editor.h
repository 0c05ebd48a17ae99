#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The IP field's input rules, for an edit control that has no input mask of
// its own: it forwards the keys here and shows the text and caret it gets
// back. The field has fifteen positions, "000.000.000.000": a digit
// position holds a digit or the blank mark "_", and the three dots stay
// where they are. The caret stands before a position or at the end, never
// before a dot; indexes count bytes.
//
// Text the program places is kept exactly. When it does not fit the
// positions, the field holds it as free text, edited character by
// character (UTF-8) without any rule, until the program places another.
class IpFieldEditor {
public:
    static constexpr char kBlank = '_';

    // The field with every position blank.
    IpFieldEditor();

    // Places `text` and puts the caret at the start; "" is the field with
    // every position blank.
    void SetProgramText(std::string_view text);

    const std::string& Text() const { return text_; }
    std::size_t Caret() const { return caret_; }
    bool IsFreeText() const { return free_; }

    // The field got the focus: the caret goes to the start, and the text is
    // kept for Escape.
    void Focus();
    // Puts back the text the field had when it got the focus.
    void Escape();

    // One typed character. A digit overwrites the position at the caret and
    // moves the caret on to the next digit position; "." in one of the first
    // three groups moves it to the first position of the next group. False
    // when the field refuses the character, for the caller to beep: anything
    // else, and anything at the end. Free text takes every character.
    [[nodiscard]] bool Type(std::string_view character);

    // Blank the position before the caret (moving there) or at it; free
    // text loses the character. Nothing at the start or at the end.
    void Backspace();
    void Delete();
    // Blanks the positions from `first` up to `last`, as deleting a
    // selection does, and puts the caret at `first`; free text loses them.
    void Erase(std::size_t first, std::size_t last);

    void MoveLeft();
    void MoveRight();
    void MoveHome();
    void MoveEnd();
    // Puts the caret at `index`, as a click does: on a dot it goes past it.
    void PlaceCaret(std::size_t index);

private:
    // The start of the character of free text that the byte at `index`
    // belongs to, and the end of it: `index` itself on a character's first
    // byte or at the end of the text.
    std::size_t CharStart(std::size_t index) const;
    std::size_t CharEnd(std::size_t index) const;

    std::string text_;
    std::size_t caret_ = 0;
    bool free_ = false;
    std::string textAtFocus_;
};

} // namespace pelmora
