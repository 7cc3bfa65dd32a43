/*
 * Displays one help topic as styled text on a scrolling page. The topic key is not passed in: it
 * is read from the shared HelpTopicKey(), so it has to be stored before a viewer is built or
 * LoadTopic is called again. From the key come the topic, its caption and its page; the page is
 * parsed into styled lines, and these are printed in order onto the canvas.
 */
#include "help/gui/help_viewer.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "common/errors.h"
#include "help/gui/help.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "platform/window_fit.h"

// The pages are compiled into the gui library, which is static: their
// resources are registered by hand before the first read.
static void RegisterHelpPages() { Q_INIT_RESOURCE(help_pages); }

namespace voran {

namespace {

constexpr double kWindowWidth = 11500, kWindowHeight = 7500; // twips
constexpr double kPageWidth = 13000, kPageHeight = 33000;

struct LineLook {
    bool bold;
    QColor colour;
};

// Body and any value outside the enum leave the switch and get the plain black look at the end.
LineLook LookOf(HelpLineStyle style) {
    switch (style) {
    case HelpLineStyle::Title: return {true, QColor(0, 0, 0)};
    case HelpLineStyle::Heading: return {true, QColor(0, 0, 255)};
    case HelpLineStyle::SubHeading: return {true, QColor(255, 0, 0)};
    case HelpLineStyle::Label: return {false, QColor(255, 0, 0)};
    case HelpLineStyle::Body: break;
    }
    return {false, QColor(0, 0, 0)};
}

QFont PageFont() { return CarriedFont(u"Verdana", 9); }

} // namespace

// A topic without a page name yields no lines and is no error, while a named page that cannot be
// opened throws InputError.
std::vector<HelpLine> ReadHelpPage(const HelpTopic& topic) {
    if (topic.page.empty()) return {};
    static std::once_flag registered;
    std::call_once(registered, RegisterHelpPages);
    QFile file(QStringLiteral(":/help/pages/") + QString::fromUtf8(topic.page));
    if (!file.open(QIODevice::ReadOnly))
        throw InputError("help page " + std::string(topic.page) + " is missing");
    return ParseHelpPage(file.readAll().toStdString());
}

FrmGuida::FrmGuida(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmGuida"));
    picOuter_ = new ScrollPage(kPageWidth, kPageHeight, this);
    picOuter_->canvas()->setFont(PageFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picOuter_);
    // Must come last: it ends in LoadTopic, which draws through picOuter_.
    Form_Load();
}

TextPrinter& FrmGuida::printer() { return picOuter_->printer(); }

void FrmGuida::Form_Load() {
    resize(TwipsSize(kWindowWidth, kWindowHeight));
    // A third of the free space from the top-left corner; a screen too small
    // for the window still shows its caption and its top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // With 1920 pixels of screen and a window 780 wide, the left edge lands at (1920 - 780) /
        // 3 = 380.
        move(s.left() + (s.width() - width()) / 3, s.top() + (s.height() - height()) / 3);
        PlaceInsideArea(this, screen->availableGeometry());
    }
    LoadTopic();
}

void FrmGuida::LoadTopic() {
    const HelpTopic* topic = FindHelpTopic(HelpTopicKey().toStdString());
    // An unknown key gives a blank page and an empty caption. If ReadHelpPage throws, the previous
    // lines, caption and drawing are still in place, as nothing has been assigned yet.
    lines_ = topic ? ReadHelpPage(*topic) : std::vector<HelpLine>();
    setWindowTitle(topic ? QString::fromUtf8(topic->caption) : QString());

    TextPrinter& p = printer();
    // Empty lines count too, and two spare lines are added; kPageHeight remains the minimum, so
    // short topics keep the full page.
    DrawingSurface* page = picOuter_->canvas();
    // The page is long enough for every line.
    const double needed = PixelsToTwips(p.lineHeight() * static_cast<double>(lines_.size() + 2));
    page->setFixedSize(TwipsSize(kPageWidth, std::max(kPageHeight, needed)));
    p.Clear();
    for (const HelpLine& line : lines_) {
        const LineLook look = LookOf(line.style);
        p.setBold(look.bold);
        p.setColor(look.colour);
        if (line.text.empty())
            p.Print();
        else
            p.Print({line.text});
    }
    // Bold and colour carry over from one print to the next, so the last line's look is undone
    // here.
    p.setBold(false);
    p.setColor(QColor(0, 0, 0));
    page->Refresh();
    // An open viewer is reused for the next topic and would otherwise keep the old scroll
    // position.
    picOuter_->horizontalScrollBar()->setValue(0);
    picOuter_->verticalScrollBar()->setValue(0);
}

} // namespace voran
