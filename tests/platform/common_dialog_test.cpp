/*
 * Runs clsCommonDialog through its open, save, font, colour, printer and help calls with scripted
 * answers in place of a user. A test queues its answers on a ScriptedDialogs object before the
 * Show call; the call takes the next answer, and seen() keeps the request. So a test can check
 * both directions: what the members sent to the dialog, and what the answer wrote back into them.
 * The page, copies and filter tests need no dialog, and the printer test also reaches the
 * program-wide CurrentPrinter().
 */
#include "platform/common_dialog.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include "model/design.h"
#include "platform/printing.h"
#include "platform/program_printer.h"
#include "scripted_dialogs.h"

namespace voran {
namespace {

using test::ScriptedDialogs;

TEST(CommonDialog, NewObjectIsEmptyButForTheBufferSize) {
    clsCommonDialog d;
    EXPECT_EQ(d.MaxFileSize, 256);
    EXPECT_FALSE(d.CancelError);
    EXPECT_EQ(d.Flags, 0);
    EXPECT_TRUE(d.FileName.isEmpty() && d.Filter.isEmpty() && d.DefaultExt.isEmpty() &&
                d.InitDir.isEmpty() && d.DialogTitle().isEmpty() && d.FileTitle().isEmpty());
    EXPECT_EQ(d.FilterIndex, 0);
    EXPECT_EQ(d.Copies() + d.Min() + d.Max() + d.FromPage() + d.ToPage(), 0);
    EXPECT_EQ(d.Color(), 0);
    EXPECT_EQ(d.FontSize(), 0);
    EXPECT_EQ(d.ExtendedError(), 0);
    EXPECT_EQ(d.Parent(), nullptr);
}

TEST(CommonDialog, PageMembersKeepTheirOrder) {
    clsCommonDialog d;
    // All four page members start at 0, so a minimum of 5 lifts the other three to 5; the order
    // kept is min, from page, to page, max.
    d.setMin(5);
    EXPECT_EQ(d.Max(), 5);
    EXPECT_EQ(d.FromPage(), 5);
    EXPECT_EQ(d.ToPage(), 5);
    // 3 lies below the minimum and the from page, both 5, so both drop to 3, while the maximum may
    // stay at 5.
    d.setToPage(3);
    EXPECT_EQ(d.Min(), 3);
    EXPECT_EQ(d.FromPage(), 3);
    EXPECT_EQ(d.Max(), 5);
    d.setFromPage(9); // beyond max and to page: both follow
    EXPECT_EQ(d.Max(), 9);
    EXPECT_EQ(d.ToPage(), 9);
    EXPECT_EQ(d.Min(), 3);
    d.setMax(4); // below to and from page, above min
    EXPECT_EQ(d.ToPage(), 4);
    EXPECT_EQ(d.FromPage(), 4);
    EXPECT_EQ(d.Min(), 3);
    // Below 1 the member stores 0, its companions take the value as given.
    d.setMin(-2);
    EXPECT_EQ(d.Min(), 0);
    EXPECT_EQ(d.Max(), 4);
    // Minimum is 0 and maximum 4 here. -1 lies below the minimum and both pages, so those three
    // take -1 as given, while the maximum itself is stored as 0.
    d.setMax(-1);
    EXPECT_EQ(d.Max(), 0);
    EXPECT_EQ(d.ToPage(), -1);
    EXPECT_EQ(d.FromPage(), -1);
    EXPECT_EQ(d.Min(), -1);
}

TEST(CommonDialog, CopiesReadOneWhileTheDeviceKeepsThem) {
    clsCommonDialog d;
    d.setCopies(4);
    EXPECT_EQ(d.Copies(), 4);
    // The flag must be recognised with another bit set beside it; the stored 4 then reads as 1.
    d.Flags = clsCommonDialog::UseDevModeCopies | 0x100;
    EXPECT_EQ(d.Copies(), 1);
    // Cleared first, so that the 0 read below is the stored count and not the 1 the flag would
    // give.
    d.Flags = 0;
    d.setCopies(0);
    EXPECT_EQ(d.Copies(), 0);
}

TEST(CommonDialog, FiltersReachTheDialogAsDescriptionAndPattern) {
    // The description already names its pattern, so the pattern is not added a second time.
    EXPECT_EQ(FilterList(QStringLiteral("Bitmap Image (*.bmp)|*.bmp")),
              QStringList{QStringLiteral("Bitmap Image (*.bmp)")});
    // Without a pattern in the description it is appended in brackets, and the semicolon between
    // two patterns becomes a space.
    EXPECT_EQ(
        FilterList(QStringLiteral("Designs|*.vrn|Text|*.txt;*.log")),
        (QStringList{QStringLiteral("Designs (*.vrn)"), QStringLiteral("Text (*.txt *.log)")}));
    // An empty filter gives no entries at all, not one blank entry.
    EXPECT_TRUE(FilterList(QString()).isEmpty());
}

TEST(CommonDialog, OpenGivesNameTitleAndFilterBack) {
    test::FreshHome home(true);
    ScriptedDialogs dialogs;
    // The name is chosen without an extension and under the second filter: DefaultExt completes it
    // to newton.vrn, and FilterIndex, which counts from 1, moves from 1 to 2.
    dialogs.chooseFile(QStringLiteral("/data/designs/newton"), 2);
    clsCommonDialog d;
    d.setDialogTitle(QStringLiteral("Open"));
    d.Filter = QStringLiteral("Designs|*.vrn|All|*.*");
    d.FilterIndex = 1;
    d.DefaultExt = QStringLiteral("vrn");
    d.InitDir = home.documents();
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FileName, QStringLiteral("/data/designs/newton.vrn"));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("newton.vrn"));
    EXPECT_EQ(d.FilterIndex, 2);
    const DialogRequest& req = dialogs.seen().at(0);
    EXPECT_EQ(req.kind, DialogKind::Open);
    EXPECT_EQ(req.title, QStringLiteral("Open"));
    EXPECT_EQ(req.initialDir, home.documents());
    EXPECT_EQ(req.filters.size(), 2);
    EXPECT_EQ(req.defaultSuffix, QStringLiteral("vrn"));
}

// A file dialog starts in a folder that exists: the one asked for where it
// exists, else the home folder (a Documents folder the account never had
// would be offered as the file's name).
TEST(CommonDialog, AFileDialogStartsInAFolderThatExists) {
    for (const bool documents : {true, false}) {
        SCOPED_TRACE(documents);
        test::FreshHome home(documents);
        for (const bool save : {true, false}) {
            // A new script for each pass, so that seen() holds this pass's request alone.
            ScriptedDialogs dialogs;
            dialogs.cancel();
            clsCommonDialog d;
            d.InitDir = home.documents();
            save ? d.ShowSave() : d.ShowOpen();
            ASSERT_EQ(dialogs.seen().size(), 1u);
            EXPECT_EQ(dialogs.seen()[0].initialDir, documents ? home.documents() : home.path());
        }
    }
}

// The replace question belongs to the save dialog and is asked when the
// caller sets the prompt flag; an open dialog never asks it.
TEST(CommonDialog, TheOverwriteFlagMakesTheSaveDialogAsk) {
    const struct {
        bool save;
        std::int32_t flags;
        bool asks;
    } cases[] = {
        {true, clsCommonDialog::OverwritePrompt, true},
        {true, 0, false},
        {false, clsCommonDialog::OverwritePrompt, false},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.chooseFile(QStringLiteral("/data/a.OPD"));
        clsCommonDialog d;
        d.Flags = c.flags;
        ASSERT_TRUE(c.save ? d.ShowSave() : d.ShowOpen());
        EXPECT_EQ(dialogs.seen().at(0).confirmOverwrite, c.asks) << c.save << " " << c.flags;
    }
}

TEST(CommonDialog, CancelledDialogsReturnFalseOrRaiseTheCancelError) {
    ScriptedDialogs dialogs;
    // One answer for each of the four Show calls below: two opens, a colour and a save. The
    // allAnswered() check at the end proves that each call used its own.
    dialogs.cancel().cancel().cancel().cancel();
    clsCommonDialog d;
    d.FileName = QStringLiteral("old.vrn");
    EXPECT_FALSE(d.ShowOpen());
    // A cancelled open clears the old name instead of leaving it to be taken for a choice.
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_EQ(d.ExtendedError(), 0);

    d.CancelError = true;
    try {
        d.ShowOpen();
        // Reached only if ShowOpen returns instead of throwing; the failure is recorded and the
        // test goes on.
        ADD_FAILURE() << "no cancel error";
    } catch (const CommonDialogCancel& e) {
        EXPECT_EQ(e.number(), 32755);
        EXPECT_STREQ(e.what(), "Cancel.");
        EXPECT_EQ(e.source(), "FileOpenDialog");
    }
    try {
        d.ShowColor();
        ADD_FAILURE() << "no cancel error";
    } catch (const CommonDialogCancel& e) {
        EXPECT_EQ(e.source(), "ColorDialog");
    }

    // A cancelled save keeps the name it had, and an empty one stays empty.
    d.CancelError = false;
    EXPECT_FALSE(d.ShowSave());
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST(CommonDialog, NameLongerThanTheBufferIsAFailedDialog) {
    ScriptedDialogs dialogs;
    // The first path has 21 characters, more than the buffer of 10 set below; the second has 6 and
    // fits.
    dialogs.chooseFile(QStringLiteral("/a/very/long/name.vrn"))
        .chooseFile(QStringLiteral("/b.vrn"));
    clsCommonDialog d;
    d.MaxFileSize = 10;
    // Returns false just as a cancel does; only ExtendedError tells the two apart, and the next
    // successful call resets it to 0.
    EXPECT_FALSE(d.ShowOpen());
    EXPECT_EQ(d.ExtendedError(), clsCommonDialog::BufferTooSmall);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.ExtendedError(), 0);
    EXPECT_EQ(d.FileName, QStringLiteral("/b.vrn"));
}

TEST(CommonDialog, FontComesBackInWholePoints) {
    ScriptedDialogs dialogs;
    // This runs inside ShowFont, so its checks see the font as built from the members set below.
    dialogs.answer([](const DialogRequest& req) {
        EXPECT_EQ(req.font.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(req.font.pointSize(), 10);
        EXPECT_TRUE(req.font.italic());
        DialogAnswer a;
        a.accepted = true;
        a.font = QFont(QStringLiteral("DejaVu Serif"));
        a.font.setPointSizeF(12.5);
        a.font.setBold(true);
        a.font.setUnderline(true);
        return a;
    });
    clsCommonDialog d;
    d.setFontName(QStringLiteral("DejaVu Sans"));
    d.setFontSize(10);
    d.setFontItalic(true);
    ASSERT_TRUE(d.ShowFont());
    EXPECT_EQ(d.FontName(), QStringLiteral("DejaVu Serif"));
    // The 12.5 points of the answer come back as 12, not 13.
    EXPECT_EQ(d.FontSize(), 12);
    EXPECT_TRUE(d.FontBold());
    // The answer replaces the whole style: the italic set before the call is gone because the
    // chosen font lacks it.
    EXPECT_FALSE(d.FontItalic());
    EXPECT_TRUE(d.FontUnderline());
    EXPECT_FALSE(d.FontStrikethru());
    // A refused size throws and leaves the earlier 12 in place.
    EXPECT_THROW(d.setFontSize(40000), MathError);
    EXPECT_EQ(d.FontSize(), 12);
}

TEST(CommonDialog, ColourTravelsAsAStoredRgbValueWithAGreyRamp) {
    ScriptedDialogs dialogs;
    dialogs.answer([](const DialogRequest& req) {
        // Three different channel values, here and in the answer, so that swapping red and blue
        // would show.
        EXPECT_EQ(req.color, QColor(10, 20, 30));
        EXPECT_EQ(req.customColors.size(), 16);
        EXPECT_EQ(req.customColors.at(0), QColor(255, 255, 255));
        EXPECT_EQ(req.customColors.at(15), QColor(15, 15, 15));
        DialogAnswer a;
        a.accepted = true;
        a.color = QColor(200, 100, 50);
        return a;
    });
    clsCommonDialog d;
    d.setColor(Rgb(10, 20, 30));
    ASSERT_TRUE(d.ShowColor());
    EXPECT_EQ(d.Color(), Rgb(200, 100, 50));
}

TEST(CommonDialog, PrinterChoicesComeBackAndStayWithTheProgramPrinter) {
    ScriptedDialogs dialogs;
    dialogs.choosePrinter([](QPrinter& p) {
        EXPECT_EQ(p.fromPage(), 2);
        EXPECT_EQ(p.toPage(), 3);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 4);
        p.setCopyCount(3);
    });
    clsCommonDialog d;
    d.setMin(1);
    d.setMax(9);
    // Raising the from page to 2 also lifts the to page from 1 to 2; the next line then widens the
    // range to 2 to 3.
    d.setFromPage(2);
    d.setToPage(3);
    ASSERT_TRUE(d.ShowPrinter());
    EXPECT_EQ(d.FromPage(), 2);
    EXPECT_EQ(d.ToPage(), 4);
    EXPECT_EQ(d.Copies(), 3);
    // The page range picked in the dialog is reported through this flag.
    EXPECT_TRUE(d.Flags & clsCommonDialog::PrintPageNums);
    EXPECT_EQ(dialogs.seen().at(0).minPage, 1);
    EXPECT_EQ(dialogs.seen().at(0).maxPage, 9);
    EXPECT_EQ(CurrentPrinter().copyCount(), 3);
    // The printer is shared by the whole program, so its copies and page range are reset for
    // whatever runs next.
    CurrentPrinter().setCopyCount(1);
    CurrentPrinter().setPrintRange(QPrinter::AllPages);
    CurrentPrinter().setFromTo(0, 0);
}

TEST(CommonDialog, HelpWithoutAnEngineIsNoChoice) {
    clsCommonDialog d; // no responder: offscreen, nothing can answer
    d.setHelpFile(QStringLiteral("voran.hlp"));
    d.setHelpContext(QStringLiteral("12"));
    EXPECT_FALSE(d.ShowHelp());
    EXPECT_EQ(d.HelpContext(), QStringLiteral("12"));
    d.CancelError = true;
    // Help that cannot be shown counts as a cancel, so CancelError turns the false result into the
    // exception.
    EXPECT_THROW(d.ShowHelp(), CommonDialogCancel);
}

} // namespace
} // namespace voran
