#include "common/errors.h"

namespace voran {

IndexError::IndexError(long index, long lo, long hi)
    : VoranError("index " + std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                 std::to_string(hi)),
      index_(index), lo_(lo), hi_(hi) {}

std::string Capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

const char* RayFailureText(RayFailure kind) {
    switch (kind) {
    case RayFailure::NoIntersection: return "ray misses the surface";
    case RayFailure::TotalInternalReflection: return "total internal reflection";
    case RayFailure::NoConvergence: return "intersection does not converge";
    case RayFailure::Vignetted: return "ray vignetted";
    }
    return "ray failure";
}

RayError::RayError(RayFailure kind, int surface)
    : VoranError(std::string(RayFailureText(kind)) + " at surface " + std::to_string(surface)),
      kind_(kind), surface_(surface) {}

MathError::MathError(MathFailure kind, const std::string& what, int surface)
    : VoranError(surface > 0 ? what + " at surface " + std::to_string(surface) : what), kind_(kind),
      surface_(surface) {}

FftLengthError::FftLengthError(long length)
    : VoranError("Fourier transform length " + std::to_string(length) +
                 " is not a power of two from 2 to 65536"),
      length_(length) {}

} // namespace voran
