/*
 * Builds the status window around a StatusModel that views the status board's table, and sends
 * every change to that table through the model so the view hears of it. ShowStatus and filter
 * edits reset the model around the change, column clicks rearrange the rows around a new sort, and
 * StatusChanged applies an update's changes. ShowStatus and StatusChanged first set the graph end
 * to now, so the delegate's graphs end at that update. Because filtering and sorting make row
 * numbers differ from list positions, the window hands on list indexes, never rows, to editHost
 * and when keeping the current entry.
 */
#include "gui/shell/status_window.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "core/base/path_text.h"
#include "core/i18n/languages.h"
#include "core/shell/host_status_board.h"
#include "core/status/history_csv.h"
#include "gui/config/error_box.h"
#include "gui/config/local_text.h"
#include "gui/help/help_context.h"
#include "gui/help/help_desk.h"
#include "gui/i18n/form_translation.h"
#include "gui/shell/round_trip_graph_delegate.h"
#include "gui/shell/status_model.h"

namespace pelmora {
namespace {

template <typename T> T* Named(T* control, const char* name)
{
    // Returns the control it was given, so a control can be made and named within a member
    // initializer.
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

TfrmStatus::TfrmStatus(HostStatusBoard& board, const HostList& hosts,
                       std::function<void(std::size_t)> editHost)
    : QWidget(nullptr, Qt::Window), board_(board), hosts_(hosts), editHost_(std::move(editHost)),
      model_(new StatusModel(board.Table(), board.Histories(), this)),
      edFilter_(Named(new QLineEdit(this), "edFilter")),
      lvStatus_(Named(new QTableView(this), "lvStatus"))
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Status window"));
    SetHelpContext(this, HelpContext::StatusWindow);

    // Made in tab order: the filter, the rows, then the buttons.
    auto* lbFilter = Named(new QLabel(QStringLiteral("Find:"), this), "lbFilter");
    // The buddy links the label to the filter field, so a mnemonic in the label's text moves focus
    // to the field.
    lbFilter->setBuddy(edFilter_);
    edFilter_->setClearButtonEnabled(true);
    // textChanged fires on each keystroke and on the clear button, and each time the model is
    // reset under the new filter.
    connect(edFilter_, &QLineEdit::textChanged, this, &TfrmStatus::edFilterChange);

    lvStatus_->setModel(model_);
    lvStatus_->setItemDelegateForColumn(StatusModel::kGraphColumn,
                                        new RoundTripGraphDelegate(*model_, lvStatus_));
    lvStatus_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvStatus_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvStatus_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; the arrows move within it.
    lvStatus_->setTabKeyNavigation(false);
    lvStatus_->setShowGrid(false);
    lvStatus_->setWordWrap(false);
    lvStatus_->setAlternatingRowColors(true);
    lvStatus_->verticalHeader()->hide();
    // Rows of one height let the view find those in sight without asking
    // each row of a long list.
    lvStatus_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows as tall as the font plus 8 pixels: a 16-pixel font gives 24-pixel rows.
    lvStatus_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    QHeaderView* header = lvStatus_->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // No column is marked at first, matching sortColumn_'s starting -1 for list order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmStatus::lvStatusColumnClick);
    connect(lvStatus_, &QAbstractItemView::activated, this, &TfrmStatus::lvStatusActivate);
    // FitColumns skips the graph column, so this width from the delegate is the one it keeps.
    header->resizeSection(StatusModel::kGraphColumn, RoundTripGraphDelegate::kWidth);

    auto* btnExport = Named(new QPushButton(QStringLiteral("Export..."), this), "btnExport");
    auto* btnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
    auto* btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    connect(btnExport, &QPushButton::clicked, this, &TfrmStatus::btnExportClick);
    // Help is what F1 on the Help button itself asks for.
    connect(btnHelp, &QPushButton::clicked, this, [btnHelp] { ShowHelpFor(btnHelp); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(lbFilter);
    filterRow->addWidget(edFilter_, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnExport);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnHelp);
    buttonRow->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(lvStatus_, 1);
    layout->addLayout(buttonRow);
    resize(900, 420);

    // Runs last, once every control exists and has its object name.
    TranslateForm(this);
}

// Each column as wide as its header and a long value of its kind, in the
// language and font of now; the graph has a width of its own, and the last
// loss takes what is left.
void TfrmStatus::FitColumns()
{
    const QFontMetrics metrics = lvStatus_->fontMetrics();
    // The margins the view's cells keep around a text.
    const int margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvStatus_) + 1) +
        metrics.averageCharWidth();
    int longestState = 0;
    for (const QString& word : model_->StateWords()) {
        longestState = std::max(longestState, metrics.horizontalAdvance(word));
    }
    const int picture = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lvStatus_) +
                        metrics.averageCharWidth();
    // One value fewer than the view has columns: the loop never sizes the last column, and the
    // stretched last section takes the rest. The graph's 0 is skipped below. The State value
    // leaves room for a small-icon-sized picture and the longest state word.
    const std::array<int, StatusModel::kColumnCount - 1> values{
        metrics.horizontalAdvance(QStringLiteral("http://server.example/")),
        picture + longestState,
        metrics.horizontalAdvance(QStringLiteral("16777 ms")),
        0,
        metrics.horizontalAdvance(QStringLiteral("100.0%")),
        metrics.horizontalAdvance(QStringLiteral("100.0%")),
        metrics.horizontalAdvance(QStringLiteral("2024-04-30 23:58:10"))};
    QHeaderView* header = lvStatus_->horizontalHeader();
    for (std::size_t column = 0; column < values.size(); ++column) {
        const int section = static_cast<int>(column);
        if (section != StatusModel::kGraphColumn) {
            // The header's own size hint wins when the translated caption is wider than the sample
            // value plus its margins.
            header->resizeSection(
                section, std::max(header->sectionSizeHint(section), values.at(column) + margins));
        }
    }
}

void TfrmStatus::ShowStatus()
{
    // The end is set first, so the refresh inside the reset and the graphs the view then paints
    // use the same moment.
    model_->SetGraphEnd(std::chrono::system_clock::now());
    // The board refreshes inside the reset, so the view never sees the table changed without the
    // model having told it.
    model_->Reset([this] { board_.Refresh(hosts_, model_->GraphEnd()); });
    show();
    raise();
    activateWindow();
}

void TfrmStatus::StatusChanged(const StatusChanges& changes)
{
    model_->SetGraphEnd(std::chrono::system_clock::now());
    model_->Apply(changes);
    // The graphs move with every update, even in rows whose data did not change, so the graph
    // column is repainted as well as what Apply reports.
    RepaintGraphs();
}

void TfrmStatus::Refresh()
{
    // Goes through StatusChanged, so the board's changes reach the model and the graphs are
    // repainted.
    StatusChanged(board_.Refresh(hosts_, std::chrono::system_clock::now()));
}

// Only the graph column of the rows in sight: the view paints no row that
// is not.
void TfrmStatus::RepaintGraphs()
{
    const QHeaderView* header = lvStatus_->horizontalHeader();
    QWidget* viewport = lvStatus_->viewport();
    // Repaints a strip as tall as the viewport at the graph column's current position, so a
    // scrolled header is accounted for.
    viewport->update(header->sectionViewportPosition(StatusModel::kGraphColumn), 0,
                     header->sectionSize(StatusModel::kGraphColumn), viewport->height());
}

void TfrmStatus::edFilterChange(const QString& text)
{
    // The entry in hand stays in hand when the filter still shows it.
    const QModelIndex current = lvStatus_->currentIndex();
    // The list index is taken before the reset, because the reset renumbers the rows.
    const std::optional<std::size_t> entry =
        current.isValid() ? std::optional(model_->ListIndex(current.row())) : std::nullopt;
    model_->Reset([this, &text] { board_.Table().SetFilter(ToLocal8Bit(text)); });
    // RowOf gives -1 when the new filter hides the entry; the view then keeps whatever current
    // index the reset left it.
    if (const int row = entry ? model_->RowOf(*entry) : -1; row >= 0) {
        lvStatus_->setCurrentIndex(model_->index(row, 0));
    }
}

// A second click on the same column turns the order round; the graph
// sorts nothing.
void TfrmStatus::lvStatusColumnClick(int column)
{
    const std::optional<StatusColumn> sorted = StatusModel::SortColumn(column);
    if (sorted) {
        // Clicking column 2 while sorted ascending by column 2 turns the order descending; the
        // next click turns it ascending again, and a click on any other column starts it
        // ascending.
        sortOrder_ = column == sortColumn_ && sortOrder_ == SortOrder::Ascending
                         ? SortOrder::Descending
                         : SortOrder::Ascending;
        sortColumn_ = column;
        // Rearrange, not Reset, so the view's current and selected rows follow their entries to
        // their new places.
        model_->Rearrange([this, &sorted] { board_.Table().SortBy(*sorted, sortOrder_); });
    }
    // The header turned its own mark on the click; it shows ours.
    lvStatus_->horizontalHeader()->setSortIndicator(
        sortColumn_, sortOrder_ == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmStatus::lvStatusActivate(const QModelIndex& index)
{
    if (index.isValid()) {
        // The callback gets the entry's list index, because a row number no longer matches the
        // list once rows are filtered or sorted.
        editHost_(model_->ListIndex(index.row()));
    }
}

void TfrmStatus::btnExportClick()
{
    const QString file = QFileDialog::getSaveFileName(
        this, FromLocal8Bit(MessageText("ExportTitle")), QStringLiteral("pelmora-history.csv"),
        QStringLiteral("CSV (*.csv)"));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (!file.isEmpty()) {
        ExportTo(file);
    }
}

void TfrmStatus::ExportTo(const QString& file)
{
    try {
        // QString::toStdString gives UTF-8, which PathFromUtf8 expects. Only HistoryExportError is
        // caught here; any other exception goes on to the caller.
        board_.Export(hosts_, PathFromUtf8(file.toStdString()));
    } catch (const HistoryExportError& error) {
        ShowErrorBox(this, error.what());
    }
}

void TfrmStatus::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier is passed on to QWidget like any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmStatus::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The state words are retranslated first, because FitColumns measures them; QWidget's own
        // handling follows.
        model_->Retranslate();
        FitColumns();
    }
    QWidget::changeEvent(event);
}

} // namespace pelmora
