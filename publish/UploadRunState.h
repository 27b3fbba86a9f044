#pragma once

// The flags of one publishing run that the window, the FTP session and the upload steps share.
struct UploadRunState {
    bool Busy = false;          // a run is in progress: the cancel button then asks for a stop
    bool StopRequested = false; // the user asked to stop (or cancelled the password prompt)
    bool Connected = false;     // logged in and the target folder confirmed
};
