// Opening something that is no file (a named pipe, a device) from the File
// menu: refused at once with what it is, the design left as it was.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "../design_file_support.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Should an open wait on the pipe after all, a writer comes and goes after
// a generous while, so a failing test ends instead of hanging the run.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::string pipe)
        : pipe_(std::move(pipe)), thread_([this] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(20), [this] { return over_; })) {
                  const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
              }
          }) {}
    ~PipeWatchdog() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::string pipe_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

TEST(SpecialFiles, OpenAndTheImportsRefuseWhatIsNoFile) {
    test::Program program;
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("singlet.vrn"));
    {
        QFile f(design);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(test::Fixture("singlet_nbk7.vrn")));
    }
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(design);
        program.main.command(QStringLiteral("Mnufileopen"))->trigger();
    }
    ASSERT_EQ(TheDesign().DesignFileName, "singlet.vrn");
    const QString pipe = dir.filePath(QStringLiteral("pipe.vrn"));
    ASSERT_EQ(::mkfifo(pipe.toStdString().c_str(), 0644), 0);

    const struct {
        QString path, kind;
    } files[] = {{pipe, QStringLiteral("it is a named pipe, not a file")},
                 {QStringLiteral("/dev/zero"), QStringLiteral("it is a device, not a file")}};
    for (const char* command :
         {"Mnufileopen", "Mnufileopenold", "Mnufileopenold2", "Mnufileopenold3"})
        for (const auto& f : files) {
            PipeWatchdog watchdog(pipe.toStdString());
            test::ScriptedDialogs dialogs;
            dialogs.chooseFile(f.path);
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            program.main.command(QString::fromLatin1(command))->trigger();
            QApplication::processEvents();
            ASSERT_EQ(boxes.seen().size(), 1u) << command;
            EXPECT_EQ(boxes.seen()[0].prompt,
                      "Loading Error!\n\nCannot open " + f.path + ": " + f.kind)
                << command;
            EXPECT_EQ(TheDesign().DesignFileName, "singlet.vrn") << command;
        }
}

} // namespace
} // namespace voran
