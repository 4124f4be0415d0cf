/*
 * Gives the skin factory one creator function for each button tag, so that a tag can be turned
 * into the matching class.
 */
#include "skin/buttons/button_elements.h"

#include "skin/buttons/skin_button.h"
#include "skin/buttons/skin_button_check.h"
#include "skin/buttons/skin_button_step.h"
#include "skin/buttons/skin_button_text.h"
#include "skin/buttons/skin_button_textex.h"
#include "skin/skin_factory.h"

namespace vexo {

// Only function pointers are handed over; no button is created here.
void RegisterButtonElements() {
    RegisterSkinElement(kTagButton, &CSkinButton::Make);
    RegisterSkinElement(kTagTextButton, &CSkinButton_Text::Make);
    RegisterSkinElement(kTagTextExButton, &CSkinButton_TextEx::Make);
    RegisterSkinElement(kTagStepButton, &CSkinButton_Step::Make);
    RegisterSkinElement(kTagCheckButton, &CSkinButton_Check::Make);
}

}  // namespace vexo
