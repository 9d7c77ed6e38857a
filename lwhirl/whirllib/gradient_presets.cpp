#include "whirllib/gradient_presets.h"

namespace lwhirl::whirllib {

using gdi::Rgb;

constexpr gdi::ColorRef kWhite = Rgb(255, 255, 255);
constexpr gdi::ColorRef kBlack = Rgb(0, 0, 0);

const std::array<GradientPreset, kGradientPresetCount> kGradientPresets = {{
    {1, 0, 0, 2, {Rgb(0, 0, 255), Rgb(128, 255, 255)}},
    {1, 0, 0, 2, {Rgb(0, 255, 0), Rgb(255, 255, 0)}},
    {1, 0, 0, 2, {kWhite, kBlack}},
    {4, 0, 7, 2, {Rgb(255, 0, 0), Rgb(255, 128, 0)}},
    {4, 0, 0, 2, {Rgb(0, 0, 255), kBlack}},
    {2, 0, 0, 5, {Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(64, 0, 128)}},
    {3, 0, 7, 2, {kWhite, Rgb(0, 0, 128)}},
    {3, 0, 0, 2, {kBlack, Rgb(0, 255, 0)}},
    {3, 0, 0, 2, {Rgb(0, 255, 255), kBlack}},
    {2, 0, 0, 2, {Rgb(255, 255, 0), Rgb(255, 0, 255)}},
    {1, 0, 7, 2, {Rgb(0, 255, 0), Rgb(0, 0, 255)}},
    {5, 45, 1, 2, {Rgb(157, 118, 0), Rgb(255, 255, 0)}},
    {1, 0, 1, 2, {Rgb(255, 0, 0), kWhite}},
    {5, 135, 0, 2, {kWhite, Rgb(255, 255, 0)}},
    {5, 150, 7, 2, {Rgb(0, 128, 0), Rgb(128, 128, 0)}},
}};

}  // namespace lwhirl::whirllib
