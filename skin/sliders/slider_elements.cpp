/*
 * Registers a creator function for each slider and volume tag, all made from one template.
 */
#include "skin/sliders/slider_elements.h"

#include "skin/skin_factory.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/skin_slider.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"

namespace vexo {

namespace {

// Each instance is a plain function with the same signature, so its address can be registered.
template <typename Element>
CSkinCtrl* Make() {
    return new Element();
}

}  // namespace

void RegisterSliderElements() {
    RegisterSkinElement(L"slider", &Make<CSkinSlider>);
    RegisterSkinElement(L"playslider", &Make<CSkinPlaySlider>);
    RegisterSkinElement(L"volumebtn", &Make<CSkinVolume>);
    RegisterSkinElement(L"volumectrls", &Make<CSkinVolumeCtrls>);
}

}  // namespace vexo
