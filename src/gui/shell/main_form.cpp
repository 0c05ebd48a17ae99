/*
 * The tray program's main form, which is also the frameless pop-up that shows reports near the
 * notification area. It builds the tray icon and its menu, loads the skin and settings, starts the
 * check worker, and forwards host list changes to the Hosts state submenu and the tray status. The
 * tray controller drives it through the TrayView calls: start/stop look, log lines, reports and
 * status changes. FormCreate has to run after construction, with the log window, because the
 * worker and the tray only exist from then on. A shown report hides on the hide timer's tick or on
 * a click on its text, and the hidden window then gives up its native window and its text.
 */
#include "gui/shell/main_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

#include "core/app/worker_settings.h"
#include "core/base/app_paths.h"
#include "core/config/host_line_edit.h"
#include "core/config/host_lines.h"
#include "core/i18n/languages.h"
#include "core/shell/popup_placement.h"
#include "core/shell/running_settings.h"
#include "gui/config/add_host_dialog.h"
#include "gui/config/error_box.h"
#include "gui/config/font_conversion.h"
#include "gui/config/local_text.h"
#include "gui/help/help_context.h"
#include "gui/help/help_desk.h"
#include "gui/i18n/form_translation.h"
#include "gui/shell/app_timer.h"
#include "gui/shell/desktop_notifier.h"
#include "gui/shell/host_state_items.h"
#include "gui/shell/image_list.h"
#include "gui/shell/log_window.h"
#include "gui/shell/popup_geometry.h"
#include "gui/shell/releasing_menu.h"
#include "gui/shell/settings_command.h"
#include "gui/shell/skin.h"
#include "gui/shell/start_stop_item.h"
#include "gui/shell/status_window.h"
#include "gui/shell/tray_status.h"
#include "gui/shell/tray_wait.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// Takes the string by its size rather than up to a terminator and decodes it from the local 8-bit
// encoding.
QString Local(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// Looks the key up through MessageText, so the text follows the current language.
QString Message(const char* key)
{
    return Local(MessageText(key));
}

} // namespace

// The flags make a frameless, always-on-top tool window; hosts_ is declared before tray_ and
// settingsCommand_, so it is built before they take references to it, and handOver_ gets this form
// as its context.
TfrmMain::TfrmMain(CycleProber& prober)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      trmAsk_(new AppTimer(this, 3000, true)), tmrHide_(new AppTimer(this, 5000, false)),
      memReport_(new QPlainTextEdit(this)), trayAvailable_(&QSystemTrayIcon::isSystemTrayAvailable),
      trayPatience_(30s), tray_(hosts_, *this), settingsCommand_(hosts_, settings_, *this),
      prober_(prober), handOver_(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(294, 188);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    memReport_->setObjectName(QStringLiteral("memReport"));
    memReport_->setReadOnly(true);
    memReport_->setFrameShape(QFrame::NoFrame);
    memReport_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memReport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memReport_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Transparent, so the balloon's own background shows through.
    memReport_->viewport()->setAutoFillBackground(false);
    memReport_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // Lets eventFilter turn a mouse release on the report text into memReportClick.
    memReport_->viewport()->installEventFilter(this);
    SetHelpContext(this, HelpContext::Notices);
    SetHelpContext(memReport_, HelpContext::Notices);

    connect(trmAsk_, &AppTimer::Tick, this, &TfrmMain::trmAskTimer);
    connect(tmrHide_, &AppTimer::Tick, this, &TfrmMain::tmrHideTimer);

    // The observer callbacks use hostItems_ and trayStatus_, which BuildMenu and BuildTray create
    // just below; the list stays empty until FormCreate fills it.
    hosts_.SetObserver(this);
    // The menu comes first because BuildTray hands pmMain_ to the tray icon as its context menu.
    BuildMenu();
    BuildTray();
}

TfrmMain::~TfrmMain()
{
    // The worker may be in the middle of a probe or waiting for a hand-over:
    // stop it before anything it reports to goes away.
    if (worker_) {
        // worker_ is null if FormCreate never ran, so the check is needed.
        worker_->Stop();
    }
    // hosts_ is the first member and is destroyed last, so it must not keep calling into members
    // that have already gone.
    hosts_.SetObserver(nullptr);
}

void TfrmMain::BuildMenu()
{
    pmMain_ = new ReleasingMenu(this);
    pmMain_->setObjectName(QStringLiteral("pmMain"));
    pmMain_->setToolTipsVisible(true);

    // Starts with the "Stop" caption and image; ShowStartStop later replaces both with the
    // controller's choice.
    miStart_ = new pelmora::StartStopAction(pmMain_);
    miStart_->setObjectName(QStringLiteral("miStart"));
    miStart_->setText(QStringLiteral("Stop"));
    miStart_->setIcon(MainImageIcon(MainImage::Stop));
    connect(miStart_, &QAction::triggered, this, &TfrmMain::miStartClick);
    pmMain_->addAction(miStart_);
    // Being the default action, this is what a double-click on the tray icon runs.
    pmMain_->setDefaultAction(miStart_);

    miHoststate_ = new ReleasingMenu(pmMain_);
    miHoststate_->setIcon(MainImageIcon(MainImage::HostsState));
    miHoststate_->setTitle(QStringLiteral("Hosts state "));
    pmMain_->addMenu(miHoststate_);
    miHoststate_->setObjectName(QStringLiteral("miHoststate"));
    miHoststate_->menuAction()->setObjectName(QStringLiteral("miHoststate"));
    miHoststate_->setToolTipsVisible(true);
    // HostStateItems fills the submenu from the observer calls, and picking an item opens the
    // status window.
    hostItems_ = std::make_unique<HostStateItems>(miHoststate_, [this] { miStatusWindowClick(); });

    miStatusWindow_ = pmMain_->addAction(QStringLiteral("Status window..."), this,
                                         &TfrmMain::miStatusWindowClick);
    miStatusWindow_->setObjectName(QStringLiteral("miStatusWindow"));

    miLog_ = pmMain_->addAction(MainImageIcon(MainImage::Log), QStringLiteral("Log"), this,
                                &TfrmMain::miLogClick);
    miLog_->setObjectName(QStringLiteral("miLog"));

    miSettings_ = pmMain_->addAction(MainImageIcon(MainImage::Settings), QStringLiteral("Settings"),
                                     this, &TfrmMain::miSettingsClick);
    miSettings_->setObjectName(QStringLiteral("miSettings"));

    miHelp_ = pmMain_->addAction(MainImageIcon(MainImage::Help), QStringLiteral("Help"), this,
                                 &TfrmMain::miHelpClick);
    miHelp_->setObjectName(QStringLiteral("miHelp"));
    SetHelpContext(miHelp_, HelpContext::HelpItem);

    // The About box belongs to the application frame, which connects it.
    miAbout_ = pmMain_->addAction(MainImageIcon(MainImage::About), QStringLiteral("About"));
    miAbout_->setObjectName(QStringLiteral("miAbout"));

    pmMain_->addSeparator()->setObjectName(QStringLiteral("N1"));
    miQuit_ = pmMain_->addAction(QStringLiteral("Quit"), this, &TfrmMain::miQuitClick);
    miQuit_->setObjectName(QStringLiteral("miQuit"));
}

void TfrmMain::BuildTray()
{
    spTrayIcon1_ = new QSystemTrayIcon(TrayIconPicture(), this);
    spTrayIcon1_->setObjectName(QStringLiteral("spTrayIcon1"));
    spTrayIcon1_->setContextMenu(pmMain_);
    trayStatus_ = new TrayStatus(spTrayIcon1_);
    connect(spTrayIcon1_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A double-click runs the menu's default item; a single click
                // does nothing.
                if (reason == QSystemTrayIcon::DoubleClick) {
                    // The default action is miStart_, so a double-click starts or stops checking.
                    pmMain_->defaultAction()->trigger();
                }
            });
}

void TfrmMain::FormCreate(TfrmLog* log)
{
    frmLog_ = log;
    // The skin is loaded before the settings are read and applied.
    LoadSkin(SkinFilePath());
    const Settings loaded = LoadSettings(SettingsFilePath());
    // Filling the list fires HostListReset and HostAppended, which build the submenu items and the
    // tray status.
    ReplaceHostList(hosts_, loaded.hosts);
    // worker_ is still null here, so ApplyRunningSettings gets no worker; ApplyWorkerSettings
    // gives the new worker its part further down.
    ApplySettings(loaded);

    // TrayWait gets the availability test, EnterTray for when a tray is found, and the fallback to
    // the log window, with 1 s and trayPatience_ (30 s unless SetTrayWatch changed it).
    auto* trayWait = new TrayWait(
        this, {trayAvailable_, [this] { EnterTray(); }, [this] { FallBackToLogWindow(); }}, 1s,
        trayPatience_);
    trayWait->Start();

    CheckHostsLinks links{hosts_, prober_, handOver_, tray_, MessageText};
    worker_ = std::make_unique<TCheckHosts>(std::move(links));
    ApplyWorkerSettings(settings_, *worker_);
    // The controller and the Settings command have no worker before this point.
    tray_.SetWorker(worker_.get());
    settingsCommand_.SetWorker(worker_.get());
    // Wakes the worker so that its first cycle begins at once.
    worker_->Wake();
}

void TfrmMain::SetTrayWatch(std::function<bool()> available, std::chrono::milliseconds patience)
{
    // Only takes effect if called before FormCreate, which reads both values when it creates the
    // TrayWait.
    trayAvailable_ = std::move(available);
    trayPatience_ = patience;
}

void TfrmMain::EnterTray()
{
    spTrayIcon1_->show();
    // Once the icon shows, the log window gives the menu back to the tray.
    frmLog_->SetMenu(nullptr);
}

// Without a notification area the program would be unreachable: the log
// window carries the tray menu until one appears.
void TfrmMain::FallBackToLogWindow()
{
    frmLog_->SetMenu(pmMain_);
    frmLog_->AppendLine(
        QStringLiteral("No notification area was found: the tray menu is on this window instead."));
    frmLog_->ShowLog();
}

void TfrmMain::SetFont(const PopUpFont& font)
{
    settings_.font = font;
    // The text colour goes through the palette's Text role because the style sheet sets only the
    // background.
    memReport_->setFont(ToQFont(font));
    QPalette palette = memReport_->palette();
    palette.setColor(QPalette::Text, ToQColor(font.color));
    memReport_->setPalette(palette);
}

void TfrmMain::ApplySettings(const Settings& settings)
{
    // worker_.get() is null until FormCreate, so this must not depend on a worker being present.
    ApplyRunningSettings(settings, settings_, *this, tray_, worker_.get());
    // The list may have been edited: an open status window shows the new
    // one at once, so that its rows name the entries they stand on.
    if (frmStatus_ != nullptr && frmStatus_->isVisible()) {
        // A hidden status window is skipped here.
        frmStatus_->Refresh();
    }
}

void TfrmMain::SetHideInterval(std::int32_t milliseconds)
{
    tmrHide_->SetInterval(milliseconds);
}

void TfrmMain::SetCheckInterval(std::int32_t milliseconds)
{
    trmAsk_->SetInterval(milliseconds);
}

void TfrmMain::AppendLogLines(const std::vector<std::string>& lines)
{
    if (frmLog_ != nullptr) {
        for (const std::string& line : lines) {
            frmLog_->AppendLine(Local(line));
        }
    }
}

void TfrmMain::PresentReport(const std::string& text, ReportChannels channels)
{
    if (channels.notification) {
        if (notifier_ == nullptr) {
            // The notifier is made on the first notification and then reused; it stays up for the
            // same time as the balloon.
            notifier_ = new DesktopNotifier(this);
        }
        notifier_->Show(Local(text), tmrHide_->Interval());
    }
    if (!channels.balloon) {
        return;
    }
    memReport_->setPlainText(Local(text));
    // The window is placed and sized before show(), so it appears where it belongs and at its
    // final size.
    PlacePopUp();
    show();
    raise();
    // The hide timer's tick runs tmrHideTimer, which hides the balloon.
    tmrHide_->SetEnabled(true);
}

// The balloon is drawn by the tray's corner of the screen; that only makes
// sense while an icon sits in a tray with a place of its own there (an
// XEmbed tray on X11). A D-Bus tray reports no place, and Wayland lets no
// window choose where it stands.
bool TfrmMain::BalloonByTray() const
{
    return QGuiApplication::platformName() != QLatin1String("wayland") &&
           spTrayIcon1_->isVisible() && !spTrayIcon1_->geometry().isEmpty();
}

void TfrmMain::PlacePopUp()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the placement falls back to 1024x768 at 96 dpi.
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    // The lines are counted on the text converted back to the local encoding, the same form that
    // PresentReport received.
    const int lines = PopUpLineCount(ToLocal8Bit(memReport_->toPlainText()));
    const int charHeight = PopUpCharHeight(memReport_->font().pointSizeF(), dpi);
    const PopUpPlacement placement = pelmora::PlacePopUp(lines, charHeight, FromQRect(screenRect));
    // Scroll bars only where the window had to be cut to stay on the screen.
    memReport_->setVerticalScrollBarPolicy(placement.cut ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
    setGeometry(ToQRect(placement.window));
    memReport_->setGeometry(ToQRect(placement.memo));
    // The mask gives the window its balloon shape, and paintEvent draws that shape's outline.
    setMask(PopUpRegion(placement.window.width, placement.window.height));
    update();
}

void TfrmMain::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintPopUpOutline(painter, width(), height());
}

// The hidden pop-up keeps no window and no text: its pixels (a screenful
// after a long report) and the laid-out lines of a report of hundreds of
// hosts are not held until the next report, which brings both anew. Once
// the hiding is done, and only if no report showed it again meanwhile.
void TfrmMain::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A zero-delay single shot runs after the hide completes, so a report that shows the window
    // again before then keeps it; destroy() frees the native window, and the next show() creates
    // it again.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) {
            destroy();
            memReport_->clear();
        }
    });
}

// The causes of the status rows are words of the language too.
void TfrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Retranslate returns the rows whose causes changed, and StatusChanged passes them on only
        // to an open status window.
        StatusChanged(tray_.StatusBoard().Retranslate());
    }
    QWidget::changeEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release is caught and consumed; presses and other events on the viewport go on as
    // usual.
    if (watched == memReport_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        memReportClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::memReportClick()
{
    // Stopping the timer stops it from ticking while the balloon is hidden; PresentReport turns it
    // on again.
    tmrHide_->SetEnabled(false);
    hide();
}

void TfrmMain::tmrHideTimer()
{
    // Disabled at its first tick, the timer hides each report once.
    tmrHide_->SetEnabled(false);
    hide();
}

bool TfrmMain::IsRunning() const
{
    return tray_.IsRunning();
}

void TfrmMain::SetStartImage(MainImage image)
{
    miStart_->setIcon(MainImageIcon(image));
    // The tray status counts as running for every image except Start.
    trayStatus_->SetRunning(image != MainImage::Start);
}

void TfrmMain::SetCheckTimerEnabled(bool enabled)
{
    trmAsk_->SetEnabled(enabled);
}

void TfrmMain::ShowStartStop(const StartStopLook& item)
{
    SetStartImage(item.image);
    // The caption is a message key, translated at the moment it is shown.
    miStart_->setText(Message(item.captionKey));
}

void TfrmMain::miStartClick()
{
    tray_.StartStop();
}

void TfrmMain::trmAskTimer()
{
    tray_.CheckTick();
}

void TfrmMain::miSettingsClick()
{
    settingsCommand_.Run();
}

std::optional<SettingsChoice> TfrmMain::EditSettings(const SettingsChoice& values)
{
    return ShowSettingsDialog(*this, values);
}

std::optional<HostLine> TfrmMain::EditHostLine(const HostLine& line)
{
    // A cancelled dialog gives nullopt; Confirm checks the fields and reports problems through
    // ShowError.
    const HostLineEdit edit(line);
    TfrmAddHost dialog(nullptr);
    dialog.Prepare(edit.Form());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return edit.Confirm(dialog.Fields(),
                        [this](const std::string& problem) { ShowError(problem); });
}

void TfrmMain::Retranslate()
{
    TranslateAllForms();
}

void TfrmMain::ShowError(const std::string& message)
{
    ShowErrorBox(nullptr, message);
}

void TfrmMain::miStatusWindowClick()
{
    if (frmStatus_ == nullptr) {
        // Made on first use and kept, since the window only hides; its callback edits the entry at
        // a host list index through the Settings command.
        frmStatus_ =
            std::make_unique<TfrmStatus>(tray_.StatusBoard(), hosts_, [this](std::size_t index) {
                settingsCommand_.EditHost(index);
            });
    }
    frmStatus_->ShowStatus();
}

bool TfrmMain::StatusShown() const
{
    return frmStatus_ != nullptr && frmStatus_->isVisible();
}

void TfrmMain::StatusChanged(const StatusChanges& changes)
{
    if (StatusShown()) {
        frmStatus_->StatusChanged(changes);
    }
}

void TfrmMain::miLogClick()
{
    frmLog_->ShowLog();
}

void TfrmMain::miHelpClick()
{
    ShowHelp(HelpContext::HelpItem);
}

void TfrmMain::miQuitClick()
{
    QApplication::quit();
}

void TfrmMain::BringToFront()
{
    // An open modal dialog is raised and activated first; otherwise a visible balloon is only
    // raised, and with neither, nothing happens.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    } else if (isVisible()) {
        raise();
    }
}

void TfrmMain::HostListReset()
{
    hostItems_->Reset();
    trayStatus_->Reset();
}

void TfrmMain::HostAppended(std::size_t index)
{
    // The entry is used without a null check, so index has to name an entry that is already in
    // hosts_.
    const HostEntry* entry = hosts_.At(index);
    hostItems_->Appended(*entry);
    trayStatus_->Appended(entry->State(), entry->Slow());
}

void TfrmMain::HostStateChanged(std::size_t index)
{
    const HostEntry* entry = hosts_.At(index);
    hostItems_->Changed(index, *entry);
    trayStatus_->Changed(index, entry->State(), entry->Slow());
}

void TfrmMain::HostRoundTripChanged(std::size_t index)
{
    // A round-trip change touches only the submenu item, since the tray status depends only on
    // state and slowness.
    hostItems_->Changed(index, *hosts_.At(index));
}

} // namespace pelmora
