// The commits of the program's design, counted as they are made, and the
// out-of-date mark of a window whose contents are computed from one of them:
// the analysis windows, the data report and the text window other windows
// write their results into.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace voran {

// The commits that changed the program's design, counted.
class DesignCommits : public QObject {
    Q_OBJECT
public:
    static DesignCommits& instance();
    std::uint64_t count() const { return count_; }
    // A commit is changing the design: counted, and the windows told.
    void note();

signals:
    void committed();

private:
    std::uint64_t count_ = 0;
};

// What a window's caption carries while its contents belong to an earlier
// commit of the design than the last one.
QString OutOfDateMark();

// Marks the caption of `window` (its parent) while the window's contents
// belong to an earlier commit than the last one. Contents that belong to no
// design (before the first markUpToDate(), after showsNoDesign()) are never
// marked. A caption the window sets itself is kept, and marked when need be.
class OutOfDateCaption : public QObject {
    Q_OBJECT
public:
    explicit OutOfDateCaption(QWidget* window);

    bool outOfDate() const;
    // The commit the contents belong to, if any.
    std::optional<std::uint64_t> shownCommit() const { return shownCommit_; }
    // The contents now show the design as last committed.
    void markUpToDate() { showCommit(DesignCommits::instance().count()); }
    // The contents show the design of commit `commit` (another window's
    // results, written out), or of none.
    void showCommit(std::optional<std::uint64_t> commit);
    void showsNoDesign() { showCommit(std::nullopt); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refresh();

    QWidget* window_;
    std::optional<std::uint64_t> shownCommit_;
    QString ownCaption_; // the caption without the mark
    bool marking_ = false;
};

} // namespace voran
