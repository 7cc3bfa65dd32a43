// Small designs shared by the tests and the benchmarks.
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/design.h"
#include "model/direct_fit.h"

namespace voran::test {

struct Srf {
    double radius = 0;    // 0 is a plane
    double thickness = 0; // to the next surface
    double halfDiameter = 50;
    double indexAfter = 1; // negative after a mirror
    float type = 1;
    double conic = 0, a4 = 0, a6 = 0, a8 = 0;
};

// A design of the given surfaces, one wavelength (0.58756 um) whose slot
// holds `indexAfter`, stop on surface 1, beam radius 10. The other slots hold
// 0, as the program leaves the slots above the wavelength count: a slot whose
// surface-1 index is not 0 counts as a wavelength in use.
inline std::unique_ptr<Design> MakeDesign(std::initializer_list<Srf> surfaces) {
    auto d = std::make_unique<Design>();
    int i = 0;
    for (const Srf& s : surfaces) {
        ++i;
        d->Radius[i] = s.radius;
        d->Thickness[i] = s.thickness;
        d->HalfDiameter[i] = Tagged::number(s.halfDiameter);
        d->SurfaceType[i] = s.type;
        d->Conic[i] = s.conic;
        d->CoefA4[i] = s.a4;
        d->CoefA6[i] = s.a6;
        d->CoefA8[i] = s.a8;
        d->setIndex(1, i, s.indexAfter);
        d->MediumSource[i] = s.indexAfter < 0 ? 1 : 0;
    }
    d->SurfaceCount = static_cast<std::int16_t>(i);
    d->StopSurface = 1;
    d->WavelengthCount = 1;
    d->Wavelength[1] = 0.58756f;
    d->EntranceBeamRadius = 10;
    d->CurrentTemperature = d->AmbientTemperature = 20;
    d->CurrentPressure = d->AmbientPressure = 1;
    return d;
}

// Slots 2..`count` given slot 1's index at every surface: the media without
// dispersion at `count` wavelengths (the wavelength values left as they are).
inline void SameIndexInSlots(Design& d, int count) {
    for (int i = 1; i <= d.SurfaceCount; ++i)
        for (int k = 2; k <= count; ++k)
            d.setIndex(k, i, d.index(1, i));
}

// A concave mirror of radius R (negative), conic K, with the stop on it and
// a beam of radius `beam`, focused at its paraxial focus R/2.
inline std::unique_ptr<Design> Mirror(double radius, double conic, double beam) {
    auto d = MakeDesign({Srf{radius, 0, beam, -1, conic == 0 ? 1.0f : 2.0f, conic}});
    d->EntranceBeamRadius = beam;
    d->ReferenceBfl = radius / 2;
    d->WavelengthWeight[1] = 1;
    d->Wavelength[1] = 0.55f;
    return d;
}

// A Cooke triplet of about 50 mm focal length at f/5 (SK16 - F2 - SK16, d line).
inline std::unique_ptr<Design> CookeTriplet() {
    auto d = MakeDesign({
        Srf{22.01359, 3.25896, 8, 1.62041},
        Srf{-435.76044, 6.00755, 8, 1},
        Srf{-22.21328, 0.99997, 6, 1.62004},
        Srf{20.29192, 4.75041, 6, 1},
        Srf{79.68360, 2.95208, 8, 1.62041},
        Srf{-18.39533, 0, 8, 1},
    });
    d->EntranceBeamRadius = 5;
    d->ReferenceBfl = 42.20778;
    return d;
}

// The triplet with the F and C lines in slots 2 and 3 (the d line in 1).
inline std::unique_ptr<Design> CookeTripletThreeLines() {
    auto d = CookeTriplet();
    const double f[] = {0, 1.62756, 1, 1.63208, 1, 1.62756, 1};
    const double c[] = {0, 1.61727, 1, 1.61503, 1, 1.61727, 1};
    for (int i = 1; i <= 6; ++i) {
        d->setIndex(2, i, f[i]);
        d->setIndex(3, i, c[i]);
    }
    d->WavelengthCount = 3;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    return d;
}

// The triplet with its glasses typed at the d, F and C lines and fitted, as
// the lens-data sheet's "DIRECT" medium holds them, so that its indices at
// other wavelengths follow the glasses' dispersion.
inline std::unique_ptr<Design> CookeTripletTyped() {
    auto d = CookeTripletThreeLines();
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        if (d->SurfaceIndexWL1[i] == 1) continue;
        const double n[3] = {d->SurfaceIndexWL1[i], d->SurfaceIndexWL2[i], d->SurfaceIndexWL3[i]};
        d->MediumSource[i] = 4;
        FitDirectMedium(*d, i, n);
    }
    return d;
}

// The triplet with its stop at the middle lens: the entrance pupil lies
// inside, so every ray is first carried from the pupil to the first vertex.
inline std::unique_ptr<Design> CookeTripletInnerStop() {
    auto d = CookeTriplet();
    d->StopSurface = 3;
    d->EntrancePupilPos = -9.5;
    return d;
}

// A Schmidt camera: a corrector plate whose second face is a high-order
// asphere, at the centre of curvature of a slightly conic spherical mirror.
inline std::unique_ptr<Design> SchmidtCamera() {
    auto d = MakeDesign({
        Srf{0, 10, 105, 1.5168},
        Srf{0, 990, 105, 1, 3, 0, -6.0e-10, -2.0e-16, 0},
        Srf{-1000, 0, 150, -1, 2, -0.05},
    });
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = -500;
    return d;
}

// `d` with every length times k, unrounded: radii (planes stay), thicknesses,
// half-diameters, the beam, the object's distance and height, decenters, and
// the derived focus, focal length and pupil; A4, A6 and A8 over k^3, k^5 and
// k^7. With `wavelengths` the wavelengths too (the indices stay as they
// are): the wave optics of a copy is the original's only with its
// wavelength scaled.
inline std::unique_ptr<Design> ScaledDesign(const Design& d, double k, bool wavelengths = false) {
    auto c = std::make_unique<Design>(d);
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        if (d.Radius[i] != kPlaneRadius) c->Radius[i] = d.Radius[i] * k;
        c->Thickness[i] = d.Thickness[i] * k;
        c->HalfDiameter[i] = Tagged::number(d.HalfDiameter[i].toNumber() * k);
        c->CoefA4[i] = d.CoefA4[i] / std::pow(k, 3);
        c->CoefA6[i] = d.CoefA6[i] / std::pow(k, 5);
        c->CoefA8[i] = d.CoefA8[i] / std::pow(k, 7);
    }
    for (int i = 0; i <= 125; ++i) {
        c->DecenterX[i] = static_cast<float>(d.DecenterX[i] * k);
        c->DecenterY[i] = static_cast<float>(d.DecenterY[i] * k);
    }
    c->EntranceBeamRadius = d.EntranceBeamRadius * k;
    c->ObjectDistance = d.ObjectDistance * k;
    c->ObjectHeight = d.ObjectHeight * k;
    c->FocalLength = d.FocalLength * k;
    c->ReferenceBfl = c->AxialInterceptWork = d.ReferenceBfl * k;
    c->EntrancePupilPos = d.EntrancePupilPos * k;
    c->ChiefRayHeight = d.ChiefRayHeight * k;
    c->ImageHeight = static_cast<float>(d.ImageHeight * k);
    if (wavelengths)
        for (int s = 1; s <= kMaxWavelengths; ++s)
            c->Wavelength[s] = static_cast<float>(d.Wavelength[s] * k);
    return c;
}

// `d` with a plane face `gap` mm behind its last surface into a glass of
// index `index` (in every slot `d` uses, signed as the last space is, so
// negative after a mirror), the image in that glass: a lens cemented to a
// sensor window. The first-order values are left as `d` had them.
inline std::unique_ptr<Design> ImageInGlass(const Design& d, double gap, double index) {
    auto c = std::make_unique<Design>(d);
    const int n = d.SurfaceCount, face = n + 1;
    c->SurfaceCount = static_cast<std::int16_t>(face);
    c->Thickness[n] = gap;
    c->Radius[face] = kPlaneRadius;
    c->Thickness[face] = 0;
    c->HalfDiameter[face] = d.HalfDiameter[n];
    c->SurfaceType[face] = 1;
    c->MediumSource[face] = 4;
    for (int k = 1; k <= kMaxWavelengths; ++k)
        if (d.index(k, n) != 0) c->setIndex(k, face, std::copysign(index, d.index(k, n)));
    return c;
}

// A design with its image in air, and where ImageInGlass puts the face and
// which glass behind it.
struct GlassImageCase {
    const char* lens;
    std::unique_ptr<Design> air;
    double gap, index;
};
// The Cooke triplet with the face at three distances (0: on its last
// surface), and a spherical mirror with the face in its converging beam.
inline std::vector<GlassImageCase> GlassImageCases() {
    std::vector<GlassImageCase> cases;
    cases.push_back({"triplet", CookeTriplet(), 20, 1.5168});
    cases.push_back({"triplet", CookeTriplet(), 40, 1.8});
    cases.push_back({"triplet", CookeTriplet(), 0, 1.33});
    cases.push_back({"mirror", Mirror(-1000, 0, 50), -300, 1.5});
    return cases;
}

} // namespace voran::test
