/*
 * A resizable dialog whose virtual list shows the host status board's table, filtered, sorted and
 * with a painted graph of each entry's last hour. shown_ holds, for each list row, an index into
 * the table's rows, and rowOf_ maps each index back to its row, or to -1 when it is hidden.
 * ShowRows rebuilds both and must run after anything that changes the filter, the order or the
 * rows. StatusChanged redraws only the rows in view unless the list was rebuilt, and activating a
 * row hands its entry's index to editHost_.
 */
#include "win32/status/status_window.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <utility>

#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "core/shell/host_status_board.h"
#include "core/status/history_csv.h"
#include "win32/help/help_context.h"
#include "win32/help/help_desk.h"
#include "win32/status/round_trip_cell.h"
#include "win32/widgets/error_box.h"
#include "win32/widgets/message_loop.h"
#include "win32/widgets/save_file_dialog.h"
#include "win32/widgets/screen_scale.h"

namespace pelmora {
namespace {

// The designed layout, in pixels at 96 dots per inch.
constexpr int kClientWidth = 980;
// Every size here goes through ScaledToScreen before use.
constexpr int kClientHeight = 440;
constexpr int kMargin = 8;
constexpr int kFieldHeight = 21;
constexpr int kLabelWidth = 70;
constexpr int kFilterWidth = 220;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kRowHeight = 20;

// Control identifiers, one per control; none is IDOK or IDCANCEL.
enum : int { kFilterLabelId = 1000, kFilterId, kListId, kExportId, kHelpId, kCloseId };

// One column's caption, its width at 96 dots per inch and its alignment.
struct ColumnLook {
    const wchar_t* caption;
    int width;
    bool alignRight;
    // What the column sorts by; none for the graph.
    std::optional<StatusColumn> sortsBy;
};

// lvStatus(0) to lvStatus(7) in a language file, in this order.
constexpr std::array<ColumnLook, 8> kColumns{{
    {L"Host", 170, false, StatusColumn::Target},
    {L"State", 60, false, StatusColumn::State},
    {L"Round trip", 75, true, StatusColumn::RoundTrip},
    {L"Last hour", 170, false, std::nullopt},
    {L"Loss", 60, true, StatusColumn::Loss},
    {L"Uptime", 65, true, StatusColumn::Uptime},
    {L"Since", 130, false, StatusColumn::Since},
    {L"Last loss", 220, false, StatusColumn::Cause},
}};
// The one column whose cells are painted by PaintGraph; CellText gives it no text.
constexpr int kGraphColumn = 3;

std::vector<ListView::Column> Columns()
{
    std::vector<ListView::Column> columns;
    columns.reserve(kColumns.size());
    for (const ColumnLook& look : kColumns) {
        // Column widths are scaled the same way as the layout's sizes.
        columns.push_back({look.caption, ScaledToScreen(look.width), look.alignRight});
    }
    return columns;
}

} // namespace

TfrmStatus::TfrmStatus(HostStatusBoard& board, const HostList& hosts,
                       std::function<void(std::size_t)> editHost)
    : Dialog("frmStatus", L"Status window", nullptr,
             WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
      board_(board), hosts_(hosts), editHost_(std::move(editHost)),
      lbFilter_(Handle(), "lbFilter", kFilterLabelId, L"Find:"),
      edFilter_(Handle(), "edFilter", kFilterId),
      lvStatus_(Handle(), "lvStatus", kListId, ScaledToScreen(kRowHeight)),
      btnExport_(Handle(), "btnExport", kExportId, Button::Kind::Push, L"Export..."),
      btnHelp_(Handle(), "btnHelp", kHelpId, Button::Kind::Push, L"Help"),
      btnClose_(Handle(), "btnClose", kCloseId, Button::Kind::Push, L"Close"),
      translation_(*this, [this] { Translated(); })
{
    for (Control* control : std::initializer_list<Control*>{&lbFilter_, &edFilter_, &lvStatus_,
                                                            &btnExport_, &btnHelp_, &btnClose_}) {
        Register(*control);
    }
    lvStatus_.SetColumns(Columns());
    // The list asks for a cell's text only as it paints it, so the text always comes from the
    // board's current table.
    lvStatus_.OnCellText([this](int row, int column) { return CellText(row, column); });
    lvStatus_.OnPaintCell(kGraphColumn,
                          [this](int row, HDC dc, const RECT& cell) { PaintGraph(row, dc, cell); });
    lvStatus_.OnColumnClick([this](int column) { lvStatusColumnClick(column); });
    lvStatus_.OnActivate([this](int row) { ActivateRow(row); });
    edFilter_.OnChange([this] { edFilterChange(); });
    btnExport_.OnClick([this] { btnExportClick(); });
    btnHelp_.OnClick([this] { ShowHelp(HelpContextFor(btnHelp_.Handle())); });
    // Close only hides the window, so ShowStatus can show the same object again.
    btnClose_.OnClick([this] { ::ShowWindow(Handle(), SW_HIDE); });
    SetHelpContext(Handle(), HelpContext::StatusWindow);

    SetClientSize(ScaledToScreen(kClientWidth), ScaledToScreen(kClientHeight));
    CentreOnScreen();
    Layout();
    AddModelessForm(Handle());
    RegisterApplicationForm(translation_);
    // Translating at once fills stateWords_, which CellText reads with at() for every row that has
    // a state.
    TranslateForm(translation_);
}

TfrmStatus::~TfrmStatus()
{
    // Unregistered first, so a change of language no longer reaches a window that is going away.
    UnregisterApplicationForm(translation_);
    RemoveModelessForm(Handle());
}

Button& TfrmStatus::ButtonNamed(std::string_view name)
{
    // dynamic_cast on a reference throws std::bad_cast when the named component is not a Button.
    return dynamic_cast<Button&>(*FindComponent(name));
}

void TfrmStatus::ShowStatus()
{
    // The board is brought up to now before the rows are rebuilt and the window is shown.
    board_.Refresh(hosts_, std::chrono::system_clock::now());
    ShowRows(true);
    ::ShowWindow(Handle(), ::IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(Handle());
}

bool TfrmStatus::IsShown() const
{
    return ::IsWindowVisible(Handle()) != FALSE;
}

void TfrmStatus::StatusChanged(const StatusChanges& changes)
{
    // A hidden window skips all work, because ShowStatus refreshes everything when it is shown
    // again.
    if (!IsShown()) {
        return;
    }
    if (changes.allRows || changes.order) {
        // After an edit of the list an index names another entry.
        ShowRows(!changes.allRows);
        return;
    }
    // A cycle may change every row; the rows out of view cost nothing.
    const int top = lvStatus_.TopRow();
    // Rows from top up to, but not including, end; e.g. top 10 with 15 in view redraws only rows
    // 10 to 24.
    const int end = top + lvStatus_.RowsInView();
    for (const std::size_t index : changes.rows) {
        // Indices past rowOf_ are skipped, and so are hidden ones, whose -1 is below any top.
        if (index < rowOf_.size() && rowOf_[index] >= top && rowOf_[index] < end) {
            lvStatus_.RedrawRow(rowOf_[index]);
        }
    }
    // A graph's hour moves on with every cycle.
    lvStatus_.RedrawColumn(kGraphColumn);
}

void TfrmStatus::ShowRows(bool keepSelection)
{
    // The selection is kept as the entry's index rather than its row, so it survives a new order
    // or filter.
    const int selectedRow = lvStatus_.Selected();
    const std::optional<std::size_t> selected =
        keepSelection && selectedRow >= 0 && static_cast<std::size_t>(selectedRow) < shown_.size()
            ? std::optional(shown_[static_cast<std::size_t>(selectedRow)])
            : std::nullopt;
    const StatusTable& table = board_.Table();
    shown_ = table.Shown();
    // Every entry the filter hides keeps -1.
    rowOf_.assign(table.Rows().size(), -1);
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        // For example, shown_ {4, 1} gives rowOf_[4] = 0 and rowOf_[1] = 1.
        rowOf_[shown_[row]] = static_cast<int>(row);
    }
    lvStatus_.SetRowCount(static_cast<int>(shown_.size()));
    if (selected && *selected < rowOf_.size()) {
        lvStatus_.Select(rowOf_[*selected]);
    }
}

std::wstring TfrmStatus::CellText(int row, int column) const
{
    const std::vector<StatusRow>& rows = board_.Table().Rows();
    // A row past shown_, or an index past the table's rows, gives an empty cell.
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size() ||
        shown_[static_cast<std::size_t>(row)] >= rows.size()) {
        return {};
    }
    const StatusRow& shown = rows[shown_[static_cast<std::size_t>(row)]];
    switch (column) {
    case 0: return WideFromUtf8(shown.targetText);
    // The state indexes stateWords_ in the order up, slow, down; an entry without a state shows an
    // empty cell.
    case 1: return shown.state ? stateWords_.at(static_cast<std::size_t>(*shown.state)) : L"";
    case 2: return WideFromUtf8(shown.roundTripText);
    case 4: return WideFromUtf8(shown.lossText);
    case 5: return WideFromUtf8(shown.uptimeText);
    case 6: return WideFromUtf8(shown.sinceText);
    case 7: return WideFromUtf8(shown.causeText);
    default: return {};
    }
}

void TfrmStatus::PaintGraph(int row, HDC dc, const RECT& cell) const
{
    const std::vector<StatusRow>& rows = board_.Table().Rows();
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size() ||
        shown_[static_cast<std::size_t>(row)] >= rows.size()) {
        return;
    }
    const HostHistory* history =
        board_.Histories().Find(rows[shown_[static_cast<std::size_t>(row)]].key);
    // An entry without a history gets no graph, and the cell keeps what the list drew.
    if (history != nullptr) {
        PaintRoundTripCell(dc, cell, history->Samples(), std::chrono::system_clock::now());
    }
}

// The causes and the State column's words come from the messages of the
// language the window now shows.
void TfrmStatus::Translated()
{
    stateWords_ = {WideFromUtf8(MessageText("StateUp")), WideFromUtf8(MessageText("StateSlow")),
                   WideFromUtf8(MessageText("StateDown"))};
    // The board's texts are redone before the rows are shown again, so the causes appear in the
    // new language.
    board_.Retranslate();
    ShowRows(true);
}

void TfrmStatus::Layout()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int margin = ScaledToScreen(kMargin);
    const int fieldHeight = ScaledToScreen(kFieldHeight);
    const int labelWidth = ScaledToScreen(kLabelWidth);
    const int buttonWidth = ScaledToScreen(kButtonWidth);
    const int buttonHeight = ScaledToScreen(kButtonHeight);
    // The width is never below 0, even for a window narrower than two margins.
    const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);

    const int labelHeight = lbFilter_.FittingHeight(labelWidth);
    // The label is centred on the field's height, e.g. a field of 21 and a label of 15 put it 3
    // pixels lower.
    lbFilter_.Place(margin, margin + (fieldHeight - labelHeight) / 2, labelWidth, labelHeight);
    edFilter_.Place(margin + labelWidth, margin, ScaledToScreen(kFilterWidth), fieldHeight);

    const int listTop = 2 * margin + fieldHeight;
    const int buttonTop = static_cast<int>(client.bottom) - margin - buttonHeight;
    // The list fills the space between the filter row and a margin above the buttons; its height
    // is never negative.
    lvStatus_.Place(margin, listTop, width, std::max(0, buttonTop - margin - listTop));

    btnExport_.Place(margin, buttonTop, buttonWidth, buttonHeight);
    int x = static_cast<int>(client.right) - margin;
    // Close goes at the right edge and Help a margin to its left; e.g. width 980, margin 8 and
    // buttons of 90 put Close at 882 and Help at 784.
    for (Button* button : {&btnClose_, &btnHelp_}) {
        x -= buttonWidth;
        button->Place(x, buttonTop, buttonWidth, buttonHeight);
        x -= margin;
    }
}

void TfrmStatus::ActivateRow(int row)
{
    // A row of -1, as when nothing is selected, or a missing callback does nothing.
    if (row >= 0 && static_cast<std::size_t>(row) < shown_.size() && editHost_) {
        editHost_(shown_[static_cast<std::size_t>(row)]);
    }
}

void TfrmStatus::edFilterChange()
{
    // The table is filtered before the rows are rebuilt, and the selected entry stays selected if
    // it still passes.
    board_.Table().SetFilter(Utf8FromWide(edFilter_.Text()));
    ShowRows(true);
}

// A column sorts ascending first, and the other way at the next click.
void TfrmStatus::lvStatusColumnClick(int column)
{
    // A click outside the columns, or on the graph column, leaves the sort order as it was.
    if (column < 0 || static_cast<std::size_t>(column) >= kColumns.size()) {
        return;
    }
    const std::optional<StatusColumn> sortsBy =
        kColumns.at(static_cast<std::size_t>(column)).sortsBy;
    if (!sortsBy) {
        return;
    }
    // For example, clicking Loss twice sorts it ascending and then descending; clicking Uptime
    // next sorts ascending again.
    sortOrder_ = sortedColumn_ == column && sortOrder_ == SortOrder::Ascending
                     ? SortOrder::Descending
                     : SortOrder::Ascending;
    sortedColumn_ = column;
    board_.Table().SortBy(*sortsBy, sortOrder_);
    lvStatus_.ShowSortArrow(column, sortOrder_ == SortOrder::Ascending);
    ShowRows(true);
}

void TfrmStatus::btnExportClick()
{
    const std::optional<std::filesystem::path> file =
        AskFileToSave(Handle(), WideFromUtf8(MessageText("ExportTitle")), L"pelmora-history.csv");
    if (file) {
        ExportTo(*file);
    }
}

void TfrmStatus::ExportTo(const std::filesystem::path& file)
{
    // Only HistoryExportError is caught and shown; any other exception goes on to the caller.
    try {
        board_.Export(hosts_, file);
    } catch (const HistoryExportError& error) {
        ShowErrorBox(Handle(), error.what());
    }
}

LRESULT TfrmStatus::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Enter and Escape, from the keyboard navigation: Enter on a row
        // is its double-click, Escape closes.
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
            ::ShowWindow(Handle(), SW_HIDE);
            return 0;
        }
        if (lParam == 0 && LOWORD(wParam) == IDOK) {
            // Enter anywhere else, e.g. in the filter field, does nothing.
            if (::GetFocus() == lvStatus_.Handle()) {
                ActivateRow(lvStatus_.Selected());
            }
            return 0;
        }
        break;
    // Closing hides the window, just as the Close button does.
    case WM_CLOSE: ::ShowWindow(Handle(), SW_HIDE); return 0;
    // The controls are placed again on every resize.
    case WM_SIZE: Layout(); return 0;
    default: break;
    }
    return Dialog::HandleMessage(message, wParam, lParam);
}

} // namespace pelmora
