@echo off
rem count.bat: writes how many entities of each kind the selection holds, as
rem a text at the lower left corner of the selection area:
rem   line 7, circle 2, arc 1, text 10, ...
rem
rem A transformation program as a batch file, built on jgtool.exe beside this
rem file. The host runs it in the folder that holds JWC_TEMP.TXT.
rem "jgtool.exe read --tsv" gives one tab-separated line for the drawing and
rem one for each entity, its kind first; "jgtool.exe write" saves the one
rem operation as the host's command. Both files are in the ANSI code page,
rem which "for /f" and "echo" use. Exit code: jgtool's.
rem
rem Without delayed expansion: Wine's cmd cannot take a part of a variable
rem (!v:~2!) nor a name made of a loop variable (!n_%%k!) in it.
setlocal EnableExtensions

set "jgtool=%~dp0jgtool.exe"
set "kinds=line circle arc text point mark dimension block solid2 solid3 solid4 solidC solidE solidO solidG"
set "selection=%~n0-%RANDOM%.tsv"
set "operations=%~n0-%RANDOM%.txt"

"%jgtool%" read --tsv --encoding ansi -o "%selection%"
if errorlevel 1 exit /b %errorlevel%

rem The drawing line gives Zusun, AreaX1 and AreaY1, its 8th, 9th and 10th
rem columns; every other line is one more entity of its kind.
for %%k in (%kinds%) do set "n_%%k="
for /f "usebackq tokens=1,8,9,10 delims=	" %%a in ("%selection%") do (
  if "%%a"=="drawing" (
    set "zusun=%%b"
    set "x=%%c"
    set "y=%%d"
  ) else (
    set /a "n_%%a+=1"
  )
)
del "%selection%"

set "counts="
for %%k in (%kinds%) do call :add %%k
if defined counts (set "counts=%counts:~2%") else set "counts=no entities"

rem On a drawing in paper-size units (Zusun 1) the corner read is in those
rem units, and so is the text's position: SendMem bz first says so.
type nul > "%operations%"
if "%zusun%"=="1" >> "%operations%" echo SendMem bz
>> "%operations%" echo S_Text 0 %x% %y% 1 0 "%counts%"
"%jgtool%" write --encoding ansi "%operations%"
set "code=%errorlevel%"
del "%operations%"
exit /b %code%

rem Appends ", KIND COUNT" to counts for a kind that the selection holds.
:add
if not defined n_%1 goto :eof
set /a "count=n_%1"
set "counts=%counts%, %1 %count%"
goto :eof
