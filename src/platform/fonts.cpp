/*
 * Turns a requested font name into one of two built-in families by looking for fixed-pitch words
 * in it, and loads the font files behind them from the compiled-in resource. ProgramFont and
 * CarriedFont both end in Carried, which does the substitution. Nothing here calls
 * RegisterProgramFonts, so the caller must do so first.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

// The fonts are compiled into this library as a resource; a static library
// keeps its initialiser only when something names it.
static void InitFontResources() { Q_INIT_RESOURCE(voran_fonts); }

namespace voran {

namespace {
constexpr int kProgramPoints = 8;
constexpr const char* kCarriedFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                         "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"};

// Matches a part of the name, ignoring case: "Courier New" matches through "Courier". "DejaVu Sans
// Mono" matches through "Mono", so mapping a carried font again leaves its family unchanged.
bool FixedPitchName(QStringView name) {
    static const QStringList fixed = {QStringLiteral("Courier"),  QStringLiteral("Lucida Console"),
                                      QStringLiteral("Consolas"), QStringLiteral("Fixedsys"),
                                      QStringLiteral("Terminal"), QStringLiteral("Mono"),
                                      QStringLiteral("monospace")};
    for (const QString& f : fixed)
        if (name.contains(f, Qt::CaseInsensitive)) return true;
    return false;
}
} // namespace

bool RegisterProgramFonts() {
    // The static's initialiser runs once, so a failed load is remembered and not retried.
    static const bool loaded = [] {
        InitFontResources();
        bool all = true;
        // A failed file returns -1 and clears the result, but &= still loads the files after it.
        for (const char* file : kCarriedFiles)
            all &= QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") +
                                                     QLatin1String(file)) >= 0;
        return all;
    }();
    return loaded;
}

QFont ProgramFont() { return CarriedFont(QString::fromLatin1(kSansFamily), kProgramPoints); }

int ProgramFontPoints() { return kProgramPoints; }

QString CarriedFamily(QStringView name) {
    return QLatin1String(FixedPitchName(name) ? kMonoFamily : kSansFamily);
}

QFont Carried(QFont font) {
    // Taken before the family is replaced, since the weight and style hint below depend on the
    // requested name.
    const QString name = font.family();
    if (name.contains(QLatin1String("Black"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("Heavy"), Qt::CaseInsensitive))
        font.setWeight(QFont::Bold);
    const QString family = CarriedFamily(name);
    font.setFamily(family);
    font.setFamilies({family});
    font.setStyleHint(FixedPitchName(name) ? QFont::TypeWriter : QFont::SansSerif,
                      QFont::NoFontMerging);
    // Widths follow the font's design whatever hinting the desktop asks for.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont CarriedFont(QStringView name, double points) {
    QFont f(name.toString());
    if (points > 0) f.setPointSizeF(points);
    return Carried(f);
}

} // namespace voran
