// The bonus game's result: the "Image" picture and a cheer after a won game,
// "ImageBad" and the no-moves sound after a lost one.
#pragma once

#include <string>

#include "screens/SoundPopupWnd.h"

class BonusGame1CompleteWnd : public SoundPopupWnd
{
public:
    // Reads "ImageBad" too, so a broken section fails at loading, not after the first lost game.
    BonusGame1CompleteWnd();
    ~BonusGame1CompleteWnd() override;

    // The result to show next; the picture changes only when the result does.
    void SetSuccess(bool won);

protected:
    int GetShowSound() const override;

private:
    bool m_success = true;
    int m_failureSound;
    std::string m_imageGood;
    std::string m_imageBad;
};
