// The window's conversion of a 4096 x 4096 picture: how long the click holds
// the window, how long the first event-loop turn after it takes (painting
// the box), and the longest turn while the listing box fills afterwards; and
// the Font to Table dialog's preview after a change.

#include "Pictures.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/font/FontTableDialog.h"
#include "ui/window/ImageWin.h"
#include "ui/window/QtDialogs.h"
#include "ui/window/StartUp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>

namespace {

void convertInWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtDialogs dialogs;
    auto form = createWindows(dialogs);
    form->show();
    const dm::Image picture = dm::bench::noisePicture(4096, 24);
    form->Image1->setImage(picture);
    form->document().setPath(dir.filePath("pic.bmp").toStdString());
    QPushButton* const button = state.range(0) ? form->Button1 : form->ConvertBtn;
    const int lines = 1 + (state.range(0) ? 4096 : 512);
    double firstTurn = 0; // painting the box with its first lines
    double longestTurn = 0;
    double fill = 0;
    for (auto _ : state) {
        button->click();
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        QApplication::processEvents();
        firstTurn = std::max(firstTurn, clock.nsecsElapsed() / 1e6);
        while (form->Memo1->document()->blockCount() < lines) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        }
        fill = std::max(fill, clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    state.counters["first_turn_ms"] = firstTurn;
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["fill_ms"] = fill;
    form.reset();
    QDir::setCurrent(previous);
}
BENCHMARK(convertInWindow)
    ->ArgName("horizontal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Font to Table: the preview of ASCII at 16 px after a change of size, as the
// dialog redraws it (table, glyph sheet and sample line, both pixmaps set).
void fontPreviewAfterASizeChange(benchmark::State& state) {
    QtDialogs dialogs;
    dm::FontSetup setup;
    setup.useFamily = false;
    setup.file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FontTableDialog dialog(setup, dialogs, QDir::tempPath().toStdString());
    int size = 16;
    for (auto _ : state) {
        size = size == 16 ? 17 : 16;
        dialog.edSize->setValue(size);
        dialog.refreshPreview();
    }
    if (!dialog.btnPut->isEnabled())
        state.SkipWithError("the dialog made no table");
}
BENCHMARK(fontPreviewAfterASizeChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
