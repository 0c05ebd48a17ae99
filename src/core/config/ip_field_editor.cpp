/*
 * Keeps the field's text, caret and a free-text flag. In fixed mode each edit works on the fifteen
 * positions, writing digits or kBlank only at non-dot indexes and moving the caret through PastDot
 * and BeforeDot so it never rests on a dot. In free mode edits insert and erase whole UTF-8
 * characters, bounded by CharStart and CharEnd. Only SetProgramText sets the mode, through
 * FitsPositions, so typing never switches it. Focus records the text that Escape places again.
 */
#include "core/config/ip_field_editor.h"

#include <algorithm>

#include "core/base/char_class.h"

namespace pelmora {
namespace {

constexpr std::string_view kAllBlank = "___.___.___.___";
constexpr std::size_t kPositions = kAllBlank.size();
// Every group is three digits and its dot.
constexpr std::size_t kGroupWidth = 4;
// The first index of the fourth group: three groups of kGroupWidth.
constexpr std::size_t kLastGroupStart = 12;

bool IsDotPosition(std::size_t index)
{
    // Indexes 3, 7 and 11 are dots, but 15, the end, gives the same remainder; PastDot checks the
    // index against kPositions first for that reason.
    return index % kGroupWidth == kGroupWidth - 1;
}

bool FitsPositions(std::string_view text)
{
    if (text.size() != kPositions) {
        return false;
    }
    for (std::size_t i = 0; i < kPositions; ++i) {
        const char c = text[i];
        const bool fits =
            IsDotPosition(i) ? c == '.' : IsAsciiDigit(c) || c == IpFieldEditor::kBlank;
        if (!fits) {
            return false;
        }
    }
    return true;
}

// Dots never stand side by side, so one step leaves one.
std::size_t PastDot(std::size_t index)
{
    return index < kPositions && IsDotPosition(index) ? index + 1 : index;
}

std::size_t BeforeDot(std::size_t index)
{
    return IsDotPosition(index) ? index - 1 : index;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

IpFieldEditor::IpFieldEditor() : text_(kAllBlank) {}

void IpFieldEditor::SetProgramText(std::string_view text)
{
    text_ = text.empty() ? kAllBlank : text;
    free_ = !FitsPositions(text_);
    caret_ = 0;
}

void IpFieldEditor::Focus()
{
    textAtFocus_ = text_;
    caret_ = 0;
}

void IpFieldEditor::Escape()
{
    SetProgramText(textAtFocus_);
}

bool IpFieldEditor::Type(std::string_view character)
{
    // Free text takes any non-empty input, several characters included, at the caret.
    if (free_ && !character.empty()) {
        text_.insert(caret_, character);
        caret_ += character.size();
        return true;
    }
    if (character.size() != 1 || caret_ >= kPositions) {
        return false;
    }
    const char c = character.front();
    if (IsAsciiDigit(c)) {
        text_[caret_] = c;
        // With the caret at 2, the digit lands at 2 and the caret skips the dot at 3 to stop at 4.
        caret_ = PastDot(caret_ + 1);
        return true;
    }
    if (c == '.' && caret_ < kLastGroupStart) {
        // With the caret at 5, it goes to (5 / 4 + 1) * 4 = 8; digits left behind in the group
        // keep their values.
        caret_ = (caret_ / kGroupWidth + 1) * kGroupWidth;
        return true;
    }
    return false;
}

void IpFieldEditor::Backspace()
{
    if (caret_ == 0) {
        return;
    }
    if (free_) {
        const std::size_t start = CharStart(caret_ - 1);
        text_.erase(start, caret_ - start);
        caret_ = start;
        return;
    }
    // With the caret at 4, position 3 is a dot, so the caret goes to 2 and blanks it.
    caret_ = BeforeDot(caret_ - 1);
    text_[caret_] = kBlank;
}

void IpFieldEditor::Delete()
{
    if (caret_ >= text_.size()) {
        return;
    }
    if (free_) {
        // CharEnd from caret_ + 1 runs over the character's continuation bytes, so the whole
        // character goes.
        text_.erase(caret_, CharEnd(caret_ + 1) - caret_);
        return;
    }
    // The caret never rests on a dot in fixed mode, so this never blanks one; the caret stays.
    text_[caret_] = kBlank;
}

void IpFieldEditor::Erase(std::size_t first, std::size_t last)
{
    last = std::min(last, text_.size());
    first = std::min(first, last);
    if (free_) {
        first = CharStart(first);
        last = CharEnd(last);
        text_.erase(first, last - first);
        caret_ = first;
        return;
    }
    for (std::size_t i = first; i < last; ++i) {
        if (!IsDotPosition(i)) {
            text_[i] = kBlank;
        }
    }
    caret_ = PastDot(first);
}

void IpFieldEditor::MoveLeft()
{
    if (caret_ > 0) {
        caret_ = free_ ? CharStart(caret_ - 1) : BeforeDot(caret_ - 1);
    }
}

void IpFieldEditor::MoveRight()
{
    if (caret_ < text_.size()) {
        caret_ = free_ ? CharEnd(caret_ + 1) : PastDot(caret_ + 1);
    }
}

void IpFieldEditor::MoveHome()
{
    caret_ = 0;
}

void IpFieldEditor::MoveEnd()
{
    caret_ = text_.size();
}

void IpFieldEditor::PlaceCaret(std::size_t index)
{
    index = std::min(index, text_.size());
    caret_ = free_ ? CharStart(index) : PastDot(index);
}

std::size_t IpFieldEditor::CharStart(std::size_t index) const
{
    while (index > 0 && index < text_.size() && IsContinuationByte(text_[index])) {
        --index;
    }
    return index;
}

std::size_t IpFieldEditor::CharEnd(std::size_t index) const
{
    while (index < text_.size() && IsContinuationByte(text_[index])) {
        ++index;
    }
    return index;
}

} // namespace pelmora
