Fiscal Year	= 2026
Program Folder  = /tmp/kestrova-last-landing-fixture-root-made-by-14a65501-xxxxxxx/Kasse Ãœmlaut
Data Folder	= 2025//tmp/kestrova-last-landing-fixture-root-made-by-14a65501-xxxxxxx/Kasse Ãœmlaut/fy2025
Data Folder	= 2026//tmp/kestrova-last-landing-fixture-root-made-by-14a65501-xxxxxxx/TrÃ©sor/fy2026
Version         = 4
Trace           = 0
