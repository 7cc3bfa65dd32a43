// Dragging a window's edge: each window opened through the program's own
// command in a 1440 x 810 main window, then grown in 40 steps from its
// designed size to the work area's size. A step is the resize, the layout
// it starts and the paint it causes, all run before the next step. Each
// sweep is repeated; a step's time is its median over the sweeps, and the
// counters give the median and the worst step of the window (milliseconds).
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "analysis/program_designs.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "bench_application.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/message_box.h"

namespace {

constexpr int kSteps = 40;

// The last message the program showed; a bench that meets one stops.
QString& LastMessage() {
    static QString message;
    return message;
}

voran::MDIForm1& MainWindow() {
    static voran::MDIForm1* main = [] {
        voran::bench::EnsureApplication();
        voran::InstallProgramHooks();
        voran::SetBoxResponder([](const voran::BoxRequest& r) {
            LastMessage() = r.prompt;
            return voran::BoxAnswer{};
        });
        auto* m = new voran::MDIForm1;
        voran::ConnectCommands(*m);
        voran::SetMainWindow(m);
        m->resize(1440, 810);
        m->show();
        QApplication::processEvents();
        return m;
    }();
    return *main;
}

struct Opened {
    QWidget* window = nullptr;
    QMdiSubWindow* frame = nullptr;
};

// Opens `window` with menu command `command` (or, without one, the lens
// data as the program shows it) and waits for what its opening starts.
Opened Open(const char* command, const char* window) {
    voran::MDIForm1& main = MainWindow();
    main.CloseChildWindows();
    QApplication::processEvents();
    // The analyses and the lens data show the triplet; a pre-design asks
    // nothing about giving it up.
    voran::test::CommitCookeTriplet();
    voran::TheSheet().markSaved();
    QApplication::processEvents();
    LastMessage().clear();
    QWidget* w = nullptr;
    if (command) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        w = main.childWindow(QString::fromLatin1(window));
    } else {
        w = voran::LensDataWindow();
        QApplication::processEvents();
    }
    if (!w) return {};
    return {w, qobject_cast<QMdiSubWindow*>(w->parentWidget())};
}

// The processor time this thread has taken, in milliseconds.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `update`: the button whose click gives the window its picture first.
void ResizeSteps(benchmark::State& state, const char* command, const char* window,
                 const char* update) {
    const Opened o = Open(command, window);
    if (!o.frame) {
        state.SkipWithError("the window did not open");
        return;
    }
    if (update) {
        auto* button = o.window->findChild<QPushButton*>(QString::fromLatin1(update));
        if (!button) {
            state.SkipWithError("no update button");
            return;
        }
        button->click();
        QApplication::processEvents();
    }
    if (!LastMessage().isEmpty()) {
        static std::string said;
        said = "the window said: " + LastMessage().toStdString();
        state.SkipWithError(said.c_str());
        return;
    }
    const QSize designed = o.frame->size();
    const QSize full = MainWindow().mdiArea()->viewport()->size();
    std::vector<std::vector<double>> times(kSteps), cpu(kSteps);
    for (auto _ : state) {
        o.frame->move(0, 0);
        o.frame->resize(designed);
        QApplication::processEvents();
        double sweep = 0;
        for (int k = 1; k <= kSteps; ++k) {
            const QSize size(designed.width() + (full.width() - designed.width()) * k / kSteps,
                             designed.height() + (full.height() - designed.height()) * k / kSteps);
            const double cpuStart = ThreadMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            o.frame->resize(size);
            QApplication::processEvents();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const auto step = static_cast<std::size_t>(k - 1);
            times[step].push_back(took.count() * 1e3);
            cpu[step].push_back(ThreadMilliseconds() - cpuStart);
            sweep += took.count();
        }
        state.SetIterationTime(sweep);
    }
    auto report = [&](const std::vector<std::vector<double>>& each, const std::string& prefix) {
        std::vector<double> steps;
        for (const std::vector<double>& t : each)
            steps.push_back(Median(t));
        state.counters[prefix + "median_ms"] = Median(steps);
        state.counters[prefix + "worst_ms"] = *std::max_element(steps.begin(), steps.end());
    };
    report(times, "");
    report(cpu, "cpu_");
    MainWindow().CloseChildWindows();
    QApplication::processEvents();
}

void BM_ResizeStep(benchmark::State& state, const char* command, const char* window,
                   const char* update) {
    ResizeSteps(state, command, window, update);
}

#define RESIZE_STEP(name, command, window, update)                                                \
    BENCHMARK_CAPTURE(BM_ResizeStep, name, command, window, update)                                \
        ->UseManualTime()                                                                          \
        ->Iterations(5)                                                                            \
        ->Unit(benchmark::kMillisecond)

RESIZE_STEP(Cassegrain, "MnuTelDesCass", "Frmcassegrain", nullptr);
RESIZE_STEP(Gregorian, "MnuTelDesGreg", "Frmgregory", nullptr);
RESIZE_STEP(DiffractionPsf, "MnuDiffPSF", "FrmDiffPSF", "Command1");
RESIZE_STEP(CompactSpherical, "MnuTelDesCompactSCspherical", "FrmSCassSpherical", nullptr);
RESIZE_STEP(CompactAspherical, "MnuTelDesCompactSC", "FrmSchCass", nullptr);
RESIZE_STEP(Monocentric, "MnuTelDesMonocentric", "FrmMonocentric", nullptr);
RESIZE_STEP(Couder, "MnuTelDesCouder", "FrmCouder", nullptr);
RESIZE_STEP(BakerSchmidt, "MnuTelDesBaker", "FrmBaker", nullptr);
RESIZE_STEP(LensData, nullptr, nullptr, nullptr);

} // namespace
