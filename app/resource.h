// Identifiers that the resource script and the program share.
#pragma once

#define IDI_K318 1
#define IDD_K318 100
#define IDC_MEMO 101
