// Builds the dialog view templates and reaches their parts by name ("Title",
// "Description", "PositiveButton", "NegativeButton", under "TweenRoot").
#pragma once

#include <string>

#include "ui/kavrin_dialog.h"

namespace slopes {

struct DialogViewWidgets {
    static void setText(KavrinDialogView& view, const char* part, const std::string& text);
    static void setAlignment(KavrinDialogView& view, const char* part, TextAlignment a);
    static void setButtonFace(KavrinDialogView& view, const char* part, const std::string& label,
                              const std::string& icon);
    static void setActive(KavrinDialogView& view, const char* part, bool active);
    static void setEnabled(KavrinDialogView& view, const char* part, bool enabled);
};

}  // namespace slopes
