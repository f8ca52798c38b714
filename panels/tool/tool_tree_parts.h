#pragma once
// The button rows of the region pages and the image picker of the brush image and
// texture pages.
#include <cstdint>
#include <functional>

#include "foundation/wide_string.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/property_rows.h"

namespace Morlaven {
class cImageBrush;
}
namespace PictureFile {
class cPictureFileFactory;
}

// "&Method:" with Stroke and Fill (the region stroke and fill page).
class cRegionStrokeMethodProperty : public Window::cButtonsProperty {
 public:
  bool Create(Window::cWindow* panel, std::uint32_t style = 0);
};

// Select All and Deselect, without a label (the region page).
class cRegionActionProperty : public Window::cButtonsProperty {
 public:
  bool Create(Window::cWindow* panel, std::uint32_t style = 0);
};

// What the picker reaches; the browser issue brings the browse panel, the brush
// pages issue the current brush and the page's refill.
struct cImagePickerHooks {
  // Makes the browse panel (a clip tree and a file tree over the picture list) as a
  // child of the dialog; null: the picker holds no panel.
  std::function<Window::cWindow*(Window::cDialog& picker)> makeBrowsePanel;
  std::function<Morlaven::cImageBrush*()> currentBrush;
  std::function<PictureFile::cPictureFileFactory*()> pictureFactory;
  // The brush image page refills its list after the brush changed.
  std::function<void()> refillBrushImagePage;
};
cImagePickerHooks& ImagePickerHooks();

// The current name the brush image page shows.
Container::cWideString& BrushImageCurrentName();

// The brush side of picking: the picture becomes an image of the current brush.
// False, with nothing changed, without a brush or factory or when the file is not a
// readable picture.
bool SetBrushImageFromFile(const char16_t* path);

// "Select Image": the browse panel over OK and Cancel at the bottom right.
class cCustomBrowseDialog : public Window::cDialog {
 public:
  // The owner page when it is the texture style page: it loads the picked file.
  class cOwnerPage {
   public:
    virtual ~cOwnerPage() = default;
    virtual bool LoadTexture(const char16_t* path) = 0;
  };

  bool OnInitDialog() override;
  void RecalcLayout() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnCancel() override;
  // The browse panel's pick.
  void OnPicked(const char16_t* path);

  Window::cWindow* browsePanel = nullptr;
  Window::cButton ok, cancel;
  Container::cWideString restorePath;
  cOwnerPage* ownerPage = nullptr;
};
