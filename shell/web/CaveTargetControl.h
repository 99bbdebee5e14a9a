// The test page's control of the cave's image targets (only behind ?teste: players point the
// camera at the prints): while an AR view with the dataset's targets runs, a row of buttons
// over the canvas shows each target to the kit or takes it away again
// (TrackableBehaviour::ReportStatus), as the desktop's keys 1 to 4 do.
#pragma once

#include <string>
#include <vector>

namespace shell {

class CaveTargetControl {
public:
    CaveTargetControl();
    ~CaveTargetControl();
    CaveTargetControl(const CaveTargetControl&) = delete;
    CaveTargetControl& operator=(const CaveTargetControl&) = delete;

    // After each step: shows the buttons while targets of the dataset can be seen, with which
    // of them are in view.
    void Follow();
    // The n-th target of the dataset (from 1) comes into view, or goes out of it.
    static void Toggle(int number);

private:
    std::string shown;  // what the buttons show now, "" when hidden
};

}  // namespace shell
