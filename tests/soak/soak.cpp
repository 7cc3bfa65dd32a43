// Soak run: random designs, sensible and not, through everything a user can
// reach with one: the catalog indices, a save and an open, the commit with its
// first-order data, the spot diagram on axis and at full field, both
// automatic focusings, the analyses spread over the cores (each at 3 threads
// and at 1, compared bit for bit), a few damped optimiser iterations, and one
// pre-design wizard's solver with random inputs. Every failure must come back
// as a typed error; a crash or a sanitizer report ends the run, a design that
// takes longer than its time is a hang, and a number that is not finite where
// a result is shown, or a result that depends on the thread count, counts as
// a fault.
//   Run: voran_soak [designs=1000] [seed=1] [first=1]
// (`first` runs designs first .. first + designs - 1, to see one again alone.)
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "files/design_file.h"
#include "files/sequential_items.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"
#include "model/medium_index.h"
#include "../headless_sheet.h"
#include "model/lens_data_sheet.h"
#include "optimize/dls_run.h"
#include "soak.h"

namespace voran::soak {

std::mt19937_64 rng;
std::uint64_t currentDesign = 0;
Tally tally;

bool wildDrawn = false;

double Wild(double sensible) {
    const int draw = Pick(0, 150);
    wildDrawn = wildDrawn || draw <= 4;
    switch (draw) {
    case 0: return 0;
    case 1: return -sensible;
    case 2: return sensible * 1e9;
    case 3: return sensible * 1e-9;
    case 4: return 1e300;
    default: return sensible;
    }
}

void Fault(const std::string& what) {
    ++tally.faults;
    std::fprintf(stderr, "FAULT design %llu: %s\n", static_cast<unsigned long long>(currentDesign),
                 what.c_str());
}

void Finite(double v, const char* what) {
    if (!std::isfinite(v)) Fault(std::string(what) + " is not finite");
}

std::string KindOfCurrentError() {
    try {
        throw;
    } catch (const RayError& e) {
        return std::string("RayError/") + RayFailureText(e.kind());
    } catch (const MathError& e) {
        static const char* const kinds[] = {"Domain", "DivisionByZero", "Overflow"};
        return std::string("MathError/") + kinds[static_cast<int>(e.kind())];
    } catch (const GlassLookupError&) {
        return "GlassLookupError";
    } catch (const DesignFileError&) {
        return "DesignFileError";
    } catch (const IndexError&) {
        return "IndexError";
    } catch (const InputError& e) {
        const std::string what = e.what();
        return "InputError/" + what.substr(0, what.find('\n'));
    } catch (const FftLengthError&) {
        return "FftLengthError";
    } catch (const VoranError& e) {
        return std::string("VoranError/") + e.what();
    } catch (const std::exception& e) {
        Fault(std::string("untyped exception: ") + e.what());
        return "untyped";
    }
}

} // namespace voran::soak

namespace {

using namespace voran;
using namespace voran::soak;

// Under the sanitizers the slowest designs (a colour image, an optimiser run)
// take a few seconds; a design far beyond that is a hang.
constexpr unsigned kSecondsPerDesign = 30;

// A random design on top of a cleared one: 1 to 12 surfaces of any kind,
// glasses from the catalogs, mirrors, conics, aspheres, screens, tilts and
// decenters, 1 to 6 wavelengths, an object at infinity or near.
Design RandomDesign(double& angleY, double& angleX) {
    Design d;
    ResetDesign(d);
    const int n = Pick(1, 12);
    d.SurfaceCount = static_cast<std::int16_t>(n);
    d.StopSurface = static_cast<std::int16_t>(Pick(1, n));
    d.WavelengthCount = static_cast<std::int16_t>(Pick(1, 6));
    for (int k = 1; k <= d.WavelengthCount; ++k)
        d.Wavelength[k] = static_cast<float>(Chance(0.02) ? Uniform(-1, 5) : Uniform(0.4, 1.0));
    d.EntranceBeamRadius = Wild(Uniform(1, 20));
    // A finite object stands in front of surface 1, at a positive distance.
    d.ObjectDistance = Chance(0.6) ? 0 : Wild(Uniform(10, 5000));
    d.ObjectHeight = d.ObjectDistance == 0 ? 0 : Uniform(-50, 50);
    angleY = Chance(0.5) ? 0 : Wild(Uniform(-5, 5));
    angleX = Chance(0.8) ? 0 : Wild(Uniform(-5, 5));
    double sign = 1; // light travels backwards after an odd number of mirrors
    // The slots of the wavelengths in use, as the program fills them; the
    // slots above stay 0 (one not 0 at surface 1 would count as in use).
    const int inUse = d.WavelengthCount;
    for (int i = 1; i <= n; ++i) {
        d.Radius[i] = Chance(0.2) ? 0 : Wild(Uniform(40, 2000) * (Chance(0.5) ? 1 : -1));
        d.Thickness[i] = Wild(Uniform(0, 200)) * sign;
        d.HalfDiameter[i] = Tagged::number(Wild(Uniform(1, 120)));
        const int type = Pick(1, 10) <= 6 ? 1 : Pick(2, 4);
        d.SurfaceType[i] = static_cast<float>(type);
        if (type >= 2) d.Conic[i] = Wild(Uniform(-3, 1));
        if (type == 3) {
            d.CoefA4[i] = Wild(Uniform(-1e-6, 1e-6));
            d.CoefA6[i] = Wild(Uniform(-1e-10, 1e-10));
            d.CoefA8[i] = Wild(Uniform(-1e-14, 1e-14));
        }
        int code = 0;
        switch (Pick(0, 9)) {
        case 0:
        case 1:
        case 2: code = 0; break;
        case 3: // a mirror
            code = 1;
            sign = -sign;
            break;
        case 4: // typed indices
            code = d.WavelengthCount >= 3 || Chance(0.1) ? 4 : 0;
            break;
        default: code = AllCatalogs()[Pick(0, 6)]->mediumCode; break;
        }
        if (code == 0 && sign < 0) code = 1;
        if (code == 1 && sign > 0) code = 0;
        d.MediumSource[i] = static_cast<std::int16_t>(code);
        if (const Catalog* c = CatalogForMedium(code)) {
            const GlassRow* row = GlassAt(*c, Pick(1, c->table->count));
            d.glassNames(code)[i] = Tagged::text(std::string(row->key));
            for (int k = 1; k <= inUse; ++k)
                d.setIndex(k, i, sign);
        } else if (code == 4) {
            // Indices typed at the design wavelengths, and their series.
            const double nd = Uniform(1.4, 1.9);
            std::array<double, kMaxWavelengths> typed{};
            for (int k = 1; k <= d.WavelengthCount; ++k)
                typed[k - 1] = sign * (nd + 0.01 * (0.6 - d.Wavelength[k]));
            for (int k = 1; k <= d.WavelengthCount; ++k)
                d.setIndex(k, i, typed[k - 1]);
            try {
                FitDirectMedium(d, i, std::span<const double>(typed.data(), d.WavelengthCount));
            } catch (const VoranError&) {
                // two typed indices at one wavelength: the refresh reports it
            }
        } else {
            for (int k = 1; k <= inUse; ++k)
                d.setIndex(k, i, sign);
        }
        if (Chance(0.1)) {
            d.DecenterY[i] = static_cast<float>(Wild(Uniform(-5, 5)));
            d.DecenterX[i] = static_cast<float>(Uniform(-5, 5));
            d.TiltA[i] = Wild(Uniform(-0.3, 0.3));
            d.TiltB[i] = Uniform(-0.3, 0.3);
            d.TiltOrder[i] = static_cast<float>(Pick(1, 2));
        }
    }
    return d;
}

// A cell the user may have typed anything into.
const char* const kJunk[] = {"",
                             "abc",
                             "-",
                             "1e999",
                             "12,5",
                             "0",
                             "-0",
                             "1E-320",
                             ".",
                             "+-3",
                             "99999999999999999999999999999999999999"};

// A label the first-order data write must never read "nan" or "inf".
void CheckLabels(const LensDataSheet& s) {
    for (const SheetControl* c :
         {&s.Lblbfl, &s.Lblfocale, &s.Lblrappfoc, &s.LblImage, &s.Label4, &s.Label6, &s.Label7,
          &s.Label8, &s.Label10, &s.Label15, &s.Label18}) {
        std::string t = c->text();
        for (char& ch : t)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos)
            Fault("a first-order label reads '" + c->text() + "'");
    }
}

void Analyse(const Design& d, double angleY, double angleX) {
    std::array<bool, kMaxWavelengths> slots{};
    for (int k = 1; k <= d.WavelengthCount; ++k)
        slots[k - 1] = Chance(0.8) || k == 1;
    for (bool fullField : {false, true}) {
        SpotSettings s;
        s.gridDensity = Pick(1, 20);
        s.fullField = fullField;
        s.fieldYDegrees = angleY;
        s.fieldXDegrees = angleX;
        s.imageDistance = d.ReferenceBfl;
        s.imageRadius = Chance(0.1) ? Uniform(-500, 500) : 0;
        s.wavelengths = slots;
        StageRun("spot diagram", [&] {
            const SpotDiagramResult r = ComputeSpotDiagram(d, s);
            if (!r.computed) return;
            Finite(r.diameter, "spot diameter");
            Finite(r.rmsRadius, "RMS radius");
            Finite(r.centroidX, "centroid x");
            Finite(r.centroidY, "centroid y");
            Finite(r.imageHeight, "image height");
        });
    }
    StageRun("focusing", [&] { Finite(AutoFocusGeometric(d, slots), "geometric focus"); });
    StageRun("focusing",
             [&] { Finite(AutoFocusWavefront(d, 1, d.ReferenceBfl), "wavefront focus"); });
}

// A few damped iterations with one or two of the radii, thicknesses and
// conic constants free, as the optimisation window runs them: the result is
// written back and committed, so the sheet's labels and the design must stay
// finite.
void Optimise(LensDataSheet& sheet) {
    Design& d = sheet.design();
    OptimizerModel model;
    PickupTables tables;
    model.Form_Load(d);
    model.Refresh(d);
    const int vars = Pick(1, 2);
    for (int v = 0; v < vars; ++v) {
        static constexpr int kColumns[] = {kOptColRadiusVar, kOptColThicknessVar, kOptColConicVar};
        model.setMark(Pick(1, d.SurfaceCount), kColumns[Pick(0, 2)], VarMark::Variable);
    }
    OptimizerSettings s;
    s.IterationLimit = Pick(1, 3);
    s.rays = static_cast<RaySetKind>(Pick(0, 2));
    s.function = Chance(0.5) ? ErrorFunction::Spot : ErrorFunction::Wavefront;
    s.bestFocus = Chance(0.5);
    s.FocalTarget = std::isfinite(d.FocalLength) ? d.FocalLength : 0;
    s.fieldPoints[1].weight = Chance(0.5) ? 0 : 0.7;
    Optimizer run(sheet, model, tables);
    std::string message;
    run.hooks.message = [&](const std::string& m) {
        if (message.empty()) message = m;
    };
    StageRun("optimiser", [&] {
        static const char* const kEnds[] = {"iteration limit", "no gain", "converged", "failed",
                                            "refused"};
        const RunEnd end = run.Run(s);
        std::string what = kEnds[static_cast<int>(end)];
        if (!message.empty()) what += ": " + message.substr(0, message.find('\n'));
        ++tally.outcomes["optimiser " + what];
    });
    CheckLabels(sheet);
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        Finite(d.Radius[i], "optimised radius");
        Finite(d.Thickness[i], "optimised thickness");
        Finite(d.Conic[i], "optimised conic constant");
    }
}

void CountCommitted(const Design& d) {
    ++tally.committed[d.ObjectDistance != 0 ? "finite object" : "object at infinity"];
    bool mirror = false, aspheric = false, typed = false;
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        mirror = mirror || d.MediumSource[i] == 1;
        aspheric = aspheric || d.SurfaceType[i] == 2 || d.SurfaceType[i] == 3;
        typed = typed || d.MediumSource[i] == 4;
    }
    if (mirror) ++tally.committed["with a mirror"];
    if (aspheric) ++tally.committed["with a conic or aspheric surface"];
    if (typed) ++tally.committed["with typed indices"];
    if (d.UncenteredFlag != 0) ++tally.committed["tilted or decentred"];
}

void RunOne() {
    double angleY = 0, angleX = 0;
    Design start = RandomDesign(angleY, angleX);
    ++tally.designs;
    if (start.ObjectDistance > 0 && start.ObjectDistance <= 1e8) ++tally.finiteDesigns;
    if (!Reported([&] {
            const MediaRefresh m = RefreshSurfaceMedia(
                start, [&](int row) { return std::string(MediumText(start.MediumSource[row])); });
            if (!m.complete) throw InputError("typed indices need three wavelengths");
        }))
        return;

    // Saved and opened again, as the user would: the open writes the sheet
    // and commits.
    Design d;
    LensDataSheet sheet(d);
    std::string message;
    test::AnswerHeadless(sheet, message);
    bool committed = false;
    if (!Reported([&] {
            const std::string text = DesignFileText(start, "soak", angleY, angleX);
            committed = LoadIntoSheet(sheet, ReadDesignFile(text, DesignLayout::Current, d));
        }))
        return;
    CheckLabels(sheet);
    // Now and then the user types nonsense into a cell or a box and commits.
    if (committed && Chance(0.2)) {
        const char* junk = kJunk[Pick(0, std::size(kJunk) - 1)];
        const int row = Pick(1, d.SurfaceCount);
        switch (Pick(0, 4)) {
        case 0: sheet.MSFlexGrid1.setText(row, kColRadius, junk); break;
        case 1: sheet.MSFlexGrid1.setText(row, kColThickness, junk); break;
        case 2: sheet.MSFlexGrid1.setText(row, kColHalfDiameter, junk); break;
        case 3: sheet.Text1.setText(junk); break;
        default: sheet.Txtangolo.setText(junk); break;
        }
        message.clear();
        Reported([&] { committed = sheet.cmdupdate_Click(); });
        CheckLabels(sheet);
    }
    if (!committed) {
        std::string m = message.substr(0, message.find('\n'));
        if (message.find("is not a number") != std::string::npos) m = "a text that is not a number";
        ++tally.errors["commit refused: " + m];
        return;
    }
    CountCommitted(d);
    angleY = Val(sheet.Txtangolo.text());
    angleX = Val(sheet.TxtangoloX.text());
    Analyse(d, angleY, angleX);
    RunThreadedAnalyses(d, angleY, angleX);
    // Last, since it changes the design.
    if (Chance(0.15)) Optimise(sheet);
}

void OnHang(int) {
    // Only async-signal-safe calls here: the design's number by hand.
    char msg[64] = "HANG: design ";
    std::size_t at = std::strlen(msg);
    char digits[24];
    std::size_t n = 0;
    for (std::uint64_t v = currentDesign; v > 0 || n == 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0)
        msg[at++] = digits[--n];
    static const char tail[] = " took longer than its time\n";
    std::memcpy(msg + at, tail, sizeof tail - 1);
    (void)!write(2, msg, at + sizeof tail - 1);
    std::abort();
}

void PrintCounts(const char* title, const std::map<std::string, long>& counts) {
    std::printf("%s:\n", title);
    for (const auto& [kind, count] : counts)
        std::printf("  %-60s %ld\n", kind.c_str(), count);
}

} // namespace

int main(int argc, char** argv) {
    const long designs = argc > 1 ? std::atol(argv[1]) : 1000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::uint64_t first = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    std::signal(SIGALRM, OnHang);
    double seconds = 0;
    std::optional<StageTimer> timer(std::in_place, seconds);
    for (currentDesign = first; currentDesign < first + static_cast<std::uint64_t>(designs);
         ++currentDesign) {
        // Each design from its own seed, so any one of them can be run again alone.
        rng.seed(seed * 1000003 + currentDesign);
        alarm(kSecondsPerDesign);
        RunOne();
        RunWizard();
    }
    alarm(0);
    timer.reset();
    auto count = [](const char* kind) {
        const auto it = tally.committed.find(kind);
        return it == tally.committed.end() ? 0L : it->second;
    };
    const long finite = count("finite object"), infinite = count("object at infinity");
    std::printf("soak: seed %llu, %ld random designs (%ld with a finite object), %ld committed, "
                "%.0f s\n",
                seed, tally.designs, tally.finiteDesigns, finite + infinite, seconds);
    std::printf("designs committed by kind:\n");
    std::printf("  %-60s %ld\n", "object at infinity", infinite);
    std::printf("  %-60s %ld\n", "finite object", finite);
    for (const char* kind : {"with a mirror", "with a conic or aspheric surface",
                             "with typed indices", "tilted or decentred"})
        std::printf("    %-58s %ld\n", kind, count(kind));
    for (const auto& [kind, n] : tally.committed)
        if (kind.starts_with("pre-design")) std::printf("  %-60s %ld\n", kind.c_str(), n);
    std::printf("stages (runs: completed, refused with a typed error, differing at 3 and 1 "
                "threads; wall time):\n");
    for (const auto& [stage, c] : tally.stages)
        std::printf("  %-36s %5ld: %5ld completed, %5ld refused, %ld differing; %6.1f s\n",
                    stage.c_str(), c.runs, c.completed, c.refused, c.differing, c.seconds);
    std::printf("threaded analyses compared at %d threads (as the pool reports them) and at 1\n",
                tally.manyThreads);
    PrintCounts("optimiser runs by their end", tally.outcomes);
    PrintCounts("reported errors by kind", tally.errors);
    std::printf("crashes: 0 (a crash or a sanitizer report ends the run before this line)\n");
    std::printf("faults (a hang, a shown number not finite, an untyped exception, a result "
                "that depends on the thread count): %ld\n",
                tally.faults);
    return tally.faults == 0 ? 0 : 1;
}
