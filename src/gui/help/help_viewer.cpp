/*
 * Turns one topic of a help file into HTML for a text browser and keeps the window in step with a
 * HelpNavigator, which holds the file, the current topic and the history. Open, the Contents
 * button, the Back button and clicks on topic links all go through the navigator first, then
 * through Render, which redraws the title, the text and the two buttons' enabled state. Links are
 * written as "topic:N" URLs, and the browser hands them back here rather than following them.
 */
#include "gui/help/help_viewer.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace pelmora {
namespace {

// The URL scheme of links between topics; SpansHtml writes it and the anchorClicked handler
// matches it.
constexpr auto kTopicScheme = "topic";

QString Html(const std::string& utf8)
{
    return QString::fromStdString(utf8).toHtmlEscaped();
}

// A span with link 0 is plain text; any other link number becomes an anchor, e.g. link 7 with text
// "Ping" gives <a href="topic:7">Ping</a>.
QString SpansHtml(const std::vector<HelpSpan>& spans)
{
    QString html;
    for (const HelpSpan& span : spans) {
        if (span.link == 0) {
            html += Html(span.text);
        } else {
            html += QStringLiteral("<a href=\"%1:%2\">%3</a>")
                        .arg(QLatin1StringView(kTopicScheme))
                        .arg(span.link)
                        .arg(Html(span.text));
        }
    }
    return html;
}

// Consecutive bullets share one list: Paragraph, Bullet, Bullet, Paragraph gives <p>,
// <ul><li><li></ul>, <p>. A list still open after the last block is closed below.
QString TopicHtml(const HelpTopic& topic)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(Html(topic.title));
    bool inList = false;
    for (const HelpBlock& block : topic.blocks) {
        const bool bullet = block.kind == HelpBlockKind::Bullet;
        if (bullet != inList) {
            html += bullet ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
            inList = bullet;
        }
        switch (block.kind) {
        case HelpBlockKind::Paragraph:
            html += QStringLiteral("<p>%1</p>").arg(SpansHtml(block.spans));
            break;
        case HelpBlockKind::Bullet:
            html += QStringLiteral("<li>%1</li>").arg(SpansHtml(block.spans));
            break;
        case HelpBlockKind::Literal:
            html += QStringLiteral("<pre>%1</pre>").arg(SpansHtml(block.spans));
            break;
        }
    }
    if (inList) {
        html += QStringLiteral("</ul>");
    }
    return html;
}

} // namespace

TfrmHelp::TfrmHelp(QWidget* parent)
    : QWidget(parent, Qt::Window), btnContents_(new QPushButton(QStringLiteral("Contents"), this)),
      btnBack_(new QPushButton(QStringLiteral("Back"), this)), brwTopic_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    // Help is read beside whatever it explains, modal dialogs included.
    setWindowModality(Qt::NonModal);
    resize(520, 600);

    btnContents_->setObjectName(QStringLiteral("btnContents"));
    btnBack_->setObjectName(QStringLiteral("btnBack"));
    btnBack_->setShortcut(QKeySequence::Back);
    brwTopic_->setObjectName(QStringLiteral("brwTopic"));
    // Clicked links arrive only through anchorClicked, so the browser never loads a topic: URL
    // itself.
    brwTopic_->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnContents_);
    buttons->addWidget(btnBack_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(brwTopic_, 1);

    connect(btnContents_, &QPushButton::clicked, this, [this] { GoTo(kContentsTopic); });
    connect(btnBack_, &QPushButton::clicked, this, &TfrmHelp::Back);
    connect(brwTopic_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1StringView(kTopicScheme)) {
            // The path of "topic:12" is "12"; a path that is not a number reads as 0.
            GoTo(url.path().toInt());
        }
    });
}

void TfrmHelp::Open(HelpFile file, int number)
{
    // Whether the window was hidden is passed on to the navigator along with the file and topic.
    navigator_.Open(std::move(file), number, !isVisible());
    Render();
    // Clears only the minimized flag, so a minimized viewer comes back in its earlier state before
    // it is raised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfrmHelp::GoTo(int number)
{
    if (navigator_.GoTo(number)) {
        Render();
    }
}

void TfrmHelp::Back()
{
    navigator_.Back();
    Render();
}

void TfrmHelp::Render()
{
    const HelpTopic* topic = navigator_.Current();
    // With no current topic the window keeps its earlier title, text and buttons.
    if (topic == nullptr) {
        return;
    }
    setWindowTitle(QString::fromStdString(navigator_.WindowTitle()));
    brwTopic_->setHtml(TopicHtml(*topic));
    btnContents_->setEnabled(navigator_.CanShowContents());
    btnBack_->setEnabled(navigator_.CanGoBack());
}

} // namespace pelmora
