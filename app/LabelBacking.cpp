#include "app/LabelBacking.h"

#include "platform/Text.h"
#include "platform/Transform.h"

void LabelBacking::Fit() {
    if (!label || !backing) return;
    const RectTransform* box = label->gameObject().rectTransform();
    if (!box) return;
    backing->sizeDelta = label->LaidOut(box->sizeDelta).size + padding;
}
