// Texts that may hold a file name or typed text show as they stand: the real
// message and input boxes and the labels every window makes.
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "platform/controls.h"
#include "platform/message_box.h"

namespace voran {
namespace {

const QString kMarkup = QStringLiteral("<b>bold</b><i>.vrn");

// Laid out as literal text, the label is at least as wide as the whole text;
// rendered as markup it would show only "bold.vrn".
void ExpectLiteral(const QLabel* label, const QString& text) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text));
}

// Shows one real box (no scripted responder), checks its label while it is
// up, then closes it.
TEST(PlainText, RealBoxesShowTheirTextLiterally) {
    struct Case {
        const char* kind;
        std::function<void()> show;
        std::function<const QLabel*(QWidget*)> label;
    };
    const Case cases[] = {
        {"message box", [] { MsgBox(kMarkup, MsgButtons::Ok, QString(), MsgIcon::Exclamation); },
         [](QWidget* w) {
             EXPECT_NE(qobject_cast<QMessageBox*>(w), nullptr);
             return w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
         }},
        {"input box", [] { InputBox(kMarkup, QString(), QStringLiteral("x")); },
         [](QWidget* w) {
             EXPECT_NE(qobject_cast<QInputDialog*>(w), nullptr);
             return w->findChild<QLabel*>();
         }},
    };
    SetBoxResponder({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ExpectLiteral(c.label(modal), kMarkup);
            checked = true;
            modal->close();
        });
        c.show();
        EXPECT_TRUE(checked);
    }
    test::InstallFailingResponder();
}

TEST(PlainText, LabelsMadeForWindowsShowTheirTextLiterally) {
    QWidget parent;
    const QString name = QStringLiteral("Label1");
    QLabel* labels[] = {
        MakeControl<QLabel>(&parent, name, 0, 0, 6000, 255),
        Named<QLabel>(&parent, name),
        MakeCaption(&parent, name, QString(), 0, 0, 6000, 255),
        MakeValueLabel(&parent, name, 0, 0, 6000),
    };
    for (QLabel* label : labels) {
        label->setText(kMarkup);
        ExpectLiteral(label, kMarkup);
    }
}

} // namespace
} // namespace voran
