#include "gui/shell/status_window.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/shell/host_status_board.h"
#include "gui/help/help_context.h"
#include "gui/i18n/form_translation.h"
#include "gui/shell/status_model.h"
#include "support/gui/find_control.h"
#include "support/gui/modal_dialog.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::FindControl;
using test::WhenModalOpens;
using test::WriteFile;

EntryCheck Answered(std::chrono::microseconds roundTrip, bool slow = false)
{
    return EntryCheck{true, true, slow, roundTrip, 1, 0, {}, {}};
}

EntryCheck Refused()
{
    return EntryCheck{true, false, false, std::nullopt, 1, 1, "CauseRefused", {}};
}

// Three entries after one cycle: alpha answers fast, beta refuses, and
// 10.0.0.3 answers slowly. The program's folder has a language of its own.
class StatusWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        PinMiddayZone();
        std::filesystem::create_directory(dir_ / "Languages");
        WriteFile(dir_ / "Languages" / "English.lng",
                  "[Messages]\nStateUp=up\nStateSlow=slow\nStateDown=down\n"
                  "CauseRefused=refused\nExportTitle=Export the history\n");
        SetExecutableDirForTesting(dir_.Path());
        SetCurrentLanguage("English");
        hosts_.Append("alpha.example", "");
        hosts_.Append("beta.example", "");
        hosts_.Append("10.0.0.3", "");
        Cycle({Answered(1000us), Refused(), Answered(300'000us, true)});
        window_ = std::make_unique<TfrmStatus>(
            board_, hosts_, [this](std::size_t index) { edited_.push_back(index); });
        window_->ShowStatus();
    }

    void TearDown() override
    {
        window_.reset();
        RestoreZone();
        SetExecutableDirForTesting({});
        SetCurrentLanguage({});
    }

    // The window reads the wall clock and the cycles run an hour behind it;
    // run in the first hour of a day, the two would fall on different days
    // and every "since" would gain a date. A zone where it is noon now keeps
    // them on one day whenever the test runs.
    void PinMiddayZone()
    {
        if (const char* zone = std::getenv("TZ")) {
            savedZone_ = zone;
        }
        const auto sinceMidnight = std::chrono::duration_cast<std::chrono::minutes>(
            std::chrono::system_clock::now().time_since_epoch() % 24h);
        // POSIX counts the offset west of Greenwich: local = UTC - offset.
        const long long west = (sinceMidnight - std::chrono::minutes(12h)).count();
        const std::string zone = std::string("NOON") + (west < 0 ? "-" : "+") +
                                 std::to_string(std::llabs(west) / 60) + ":" +
                                 std::to_string(std::llabs(west) % 60);
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    void RestoreZone()
    {
        if (savedZone_) {
            ::setenv("TZ", savedZone_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // The next cycle, a second after the last, as the tray reports it.
    void Cycle(const std::vector<EntryCheck>& checks)
    {
        now_ += 1s;
        board_.Record(hosts_, checks, now_);
        const StatusChanges changes = board_.Refresh(hosts_, now_);
        if (window_) {
            window_->StatusChanged(changes);
        }
    }

    QTableView& List() const { return *window_->List(); }
    QString Text(int row, int column) const
    {
        return List().model()->index(row, column).data().toString();
    }
    // The first column of every row, in the order shown.
    QStringList Targets() const
    {
        QStringList targets;
        for (int row = 0; row < List().model()->rowCount(); ++row) {
            targets.append(Text(row, 0));
        }
        return targets;
    }
    void ClickColumn(int column) const
    {
        QHeaderView* header = List().horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    void DoubleClickRow(int row) const
    {
        const QPoint centre = List().visualRect(List().model()->index(row, 0)).center();
        // The first press selects; the double-click follows it.
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, centre);
    }

    std::optional<std::string> savedZone_;
    test::TempDir dir_;
    HostList hosts_;
    HostStatusBoard board_;
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now() - 1h;
    std::unique_ptr<TfrmStatus> window_;
    std::vector<std::size_t> edited_;
};

TEST_F(StatusWindow, ShowsEachEntryWithItsTextsUnderTheColumnHeaders)
{
    const QStringList headers{u"Host"_s, u"State"_s,  u"Round trip"_s, u"Last hour"_s,
                              u"Loss"_s, u"Uptime"_s, u"Since"_s,      u"Last loss"_s};
    for (int column = 0; column < headers.size(); ++column) {
        EXPECT_EQ(List().model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
    }
    const struct {
        const char* target;
        const char* state;
        const char* roundTrip;
        const char* loss;
        const char* uptime;
        const char* cause;
    } rows[] = {
        {"alpha.example", "up", "1.00 ms", "0.0%", "100.0%", ""},
        {"beta.example", "down", "", "100.0%", "0.0%", "refused"},
        {"10.0.0.3", "slow", "300 ms", "0.0%", "100.0%", ""},
    };
    ASSERT_EQ(List().model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].target);
        EXPECT_EQ(Text(row, 0), QLatin1String(rows[row].target));
        EXPECT_EQ(Text(row, 1), QLatin1String(rows[row].state));
        EXPECT_EQ(Text(row, 2), QLatin1String(rows[row].roundTrip));
        EXPECT_EQ(Text(row, 4), QLatin1String(rows[row].loss));
        EXPECT_EQ(Text(row, 5), QLatin1String(rows[row].uptime));
        EXPECT_FALSE(Text(row, 6).isEmpty());
        EXPECT_EQ(Text(row, 7), QLatin1String(rows[row].cause));
    }
    EXPECT_EQ(HelpContextFor(&List()), HelpContext::StatusWindow);
}

// A cycle that changed one entry redraws that row alone, wherever it stands;
// one that moved rows in the order shown moves them, and the entry in hand
// stays in hand.
TEST_F(StatusWindow, AnUpdateTouchesOnlyWhatChanged)
{
    QAbstractItemModel* model = List().model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(model, &QAbstractItemModel::layoutChanged);

    Cycle({Answered(1000us), Answered(2000us), Answered(300'000us, true)});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(Text(1, 1), u"up"_s);

    ClickColumn(2); // by round trip: alpha, beta, 10.0.0.3
    List().setCurrentIndex(model->index(2, 0));
    changed.clear();
    Cycle({Answered(900'000us), Answered(2000us), Answered(300'000us, true)});
    EXPECT_EQ(Targets(), (QStringList{u"beta.example"_s, u"10.0.0.3"_s, u"alpha.example"_s}));
    EXPECT_EQ(moved.count(), 2) << "the click and the cycle";
    EXPECT_EQ(reset.count(), 0);
    // Alpha's round trip and, as it came back a cycle ago, beta's loss.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 0);
    EXPECT_EQ(Text(List().currentIndex().row(), 0), u"10.0.0.3"_s);

    // An edited list is new throughout.
    hosts_.Append("gamma.example", "");
    Cycle({Answered(900'000us), Answered(2000us), Answered(300'000us, true), Refused()});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
}

TEST_F(StatusWindow, FilterAndColumnClicksChooseTheRowsAndTheirOrder)
{
    const struct {
        const char* step;
        std::function<void()> act;
        QStringList targets;
    } steps[] = {
        {"list order", [] {}, {u"alpha.example"_s, u"beta.example"_s, u"10.0.0.3"_s}},
        {"host",
         [this] { ClickColumn(0); },
         {u"10.0.0.3"_s, u"alpha.example"_s, u"beta.example"_s}},
        {"host again, the other way",
         [this] { ClickColumn(0); },
         {u"beta.example"_s, u"alpha.example"_s, u"10.0.0.3"_s}},
        {"the graph sorts nothing",
         [this] { ClickColumn(StatusModel::kGraphColumn); },
         {u"beta.example"_s, u"alpha.example"_s, u"10.0.0.3"_s}},
        {"round trip, without one last",
         [this] { ClickColumn(2); },
         {u"alpha.example"_s, u"10.0.0.3"_s, u"beta.example"_s}},
        {"the other way, still last",
         [this] { ClickColumn(2); },
         {u"10.0.0.3"_s, u"alpha.example"_s, u"beta.example"_s}},
        {"a filter in any case",
         [this] { QTest::keyClicks(FindControl<QLineEdit>(*window_, "edFilter"), u"EXAMPLE"_s); },
         {u"alpha.example"_s, u"beta.example"_s}},
        {"no filter",
         [this] { FindControl<QLineEdit>(*window_, "edFilter")->clear(); },
         {u"10.0.0.3"_s, u"alpha.example"_s, u"beta.example"_s}},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Targets(), step.targets) << step.step;
    }
    const QHeaderView* header = List().horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// The list index of the entry the row shows, not the row's place.
TEST_F(StatusWindow, DoubleClickAndEnterEditTheEntryOfTheRow)
{
    ClickColumn(0);
    ClickColumn(0); // beta, alpha, 10.0.0.3
    DoubleClickRow(0);
    QTest::keyClicks(FindControl<QLineEdit>(*window_, "edFilter"), u"10."_s);
    DoubleClickRow(0);
    FindControl<QLineEdit>(*window_, "edFilter")->clear();
    List().setFocus();
    List().setCurrentIndex(List().model()->index(1, 0));
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(edited_, (std::vector<std::size_t>{1, 2, 0}));

    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(StatusWindow, ExportWritesTheHistoryOrSaysWhyNot)
{
    const std::filesystem::path written = dir_ / "history.csv";
    QString title;
    QString proposed;
    WhenModalOpens([&](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        proposed = dialog->selectedFiles().value(0);
        // Typed into the name field, as a user would: selectFile leaves the
        // field alone once it has the focus, which the shown dialog gives it
        // at a moment of its own.
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(written.string()));
        // As the Save button does; QDialog's is the public one.
        static_cast<QDialog*>(dialog)->accept();
    });
    test::ClickButton(*window_, "btnExport");
    EXPECT_EQ(title, u"Export the history"_s);
    EXPECT_TRUE(proposed.endsWith(u"/pelmora-history.csv"_s)) << proposed.toStdString();
    EXPECT_TRUE(
        test::ReadFile(written).starts_with("time,target,proxy,state,round trip,cause\r\n"));

    QString message;
    WhenModalOpens([&message](QWidget& box) {
        message = qobject_cast<QMessageBox*>(&box)->text();
        box.close();
    });
    window_->ExportTo(QString::fromStdString((dir_ / "missing" / "history.csv").string()));
    EXPECT_TRUE(message.startsWith(u"Unable to write to "_s)) << message.toStdString();
}

TEST_F(StatusWindow, AnotherLanguageRenamesColumnsAndStates)
{
    WriteFile(dir_ / "Languages" / "Deutsch.lng",
              "[Messages]\nStateUp=erreichbar\n"
              "[frmStatus]\nCaption=Status\nlvStatus(0)=Rechner\n");
    SetCurrentLanguage("Deutsch");
    TranslateForm(window_.get());
    EXPECT_EQ(window_->windowTitle(), u"Status"_s);
    EXPECT_EQ(List().model()->headerData(0, Qt::Horizontal).toString(), u"Rechner"_s);
    EXPECT_EQ(Text(0, 1), u"erreichbar"_s);
}

} // namespace
} // namespace pelmora
