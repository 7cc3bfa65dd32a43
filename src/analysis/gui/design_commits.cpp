/*
 * Counts the design's commits and marks the caption of a window whose contents carry another
 * commit number than the current count. note() raises the count before it emits, so a caption
 * refreshed by the signal already compares with the new number.
 */
#include "analysis/gui/design_commits.h"

#include <QEvent>
#include <QWidget>

namespace voran {

DesignCommits& DesignCommits::instance() {
    static DesignCommits commits;
    return commits;
}

void DesignCommits::note() {
    ++count_;
    emit committed();
}

QString OutOfDateMark() { return QStringLiteral("   [OUT OF DATE: the design has changed]"); }

OutOfDateCaption::OutOfDateCaption(QWidget* window)
    : QObject(window), window_(window), ownCaption_(window->windowTitle()) {
    connect(&DesignCommits::instance(), &DesignCommits::committed, this,
            &OutOfDateCaption::refresh);
    window->installEventFilter(this);
}

bool OutOfDateCaption::outOfDate() const {
    // Contents of commit 3 are out of date at count 4; contents of no commit never are.
    return shownCommit_ && *shownCommit_ != DesignCommits::instance().count();
}

void OutOfDateCaption::showCommit(std::optional<std::uint64_t> commit) {
    shownCommit_ = commit;
    refresh();
}

bool OutOfDateCaption::eventFilter(QObject* watched, QEvent* e) {
    // setWindowTitle() in refresh() comes back here: without marking_ the marked caption would be
    // taken for the window's own.
    if (watched == window_ && e->type() == QEvent::WindowTitleChange && !marking_) {
        ownCaption_ = window_->windowTitle();
        refresh();
    }
    return false;
}

void OutOfDateCaption::refresh() {
    const QString caption = outOfDate() ? ownCaption_ + OutOfDateMark() : ownCaption_;
    if (window_->windowTitle() == caption) return;
    marking_ = true;
    window_->setWindowTitle(caption);
    marking_ = false;
}

} // namespace voran
