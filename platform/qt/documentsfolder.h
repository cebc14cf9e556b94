// SPDX-License-Identifier: MIT
#pragma once

// Feeds SHGetFolderPathA(CSIDL_PERSONAL) from Qt's Documents location, in the platform's
// file-name encoding.
void installQtDocumentsFolder();
