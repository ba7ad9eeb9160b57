#pragma once
// What a screen needs of the dialogs it shows: when the screen is left, its open dialogs go
// with it, so that none is still there on the next visit.

class IDialog {
  public:
    virtual ~IDialog() = default;

    /// Leaves its parent at once, without a fade.
    virtual void dismiss() = 0;
};
