/*
 * Hands the skin factory one creating function for each of four tags, which ties the tag names to
 * the classes that implement them.
 */
#include "skin/text/text_elements.h"

#include "skin/skin_factory.h"
#include "skin/text/skin_combobox.h"
#include "skin/text/skin_link_text.h"
#include "skin/text/skin_picture.h"
#include "skin/text/skin_text.h"

namespace vexo {

void RegisterTextElements() {
    RegisterSkinElement(kTagText, &CSkinText::Make);
    RegisterSkinElement(kTagLinkText, &CSkinLinkText::Make);
    RegisterSkinElement(kTagPic, &CSkinImage::Make);
    RegisterSkinElement(kTagCombox, &CSkinCombobox::Make);
}

}  // namespace vexo
