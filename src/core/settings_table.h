#pragma once

// Every program-wide setting with the default its reader passes. Where readers of one value pass
// different defaults, each reader has its own entry (EDaysDialog and EDays, …).

namespace kasaneru {

struct TextSetting {
    const char* section;
    const char* name;
    const char* def;
    // The default is the program folder followed by `def`.
    bool defaultInProgramFolder = false;
};

struct NumberSetting {
    const char* section;
    const char* name;
    int def;
};

struct FlagSetting {
    const char* section;
    const char* name;
    bool def;
};

namespace settings {

inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kWindow = "Window";
inline constexpr const char* kLogWin = "logWin";
inline constexpr const char* kSetup = "Setup";

// Section Settings.
// Written as the raw text of a dialog field and converted where they are used (toInteger).
inline constexpr TextSetting TimeCnt{kSettings, "TimeCnt", "10"};
inline constexpr TextSetting RegH{kSettings, "RegH", "0"};
inline constexpr TextSetting RegM{kSettings, "RegM", "0"};
inline constexpr FlagSetting AccTime{kSettings, "AccTime", false};
// The options dialog shows "every day" when the value is missing; the timed check does not.
inline constexpr FlagSetting EDaysDialog{kSettings, "EDays", true};
inline constexpr FlagSetting EDays{kSettings, "EDays", false};
inline constexpr FlagSetting week{kSettings, "week", false};
inline constexpr FlagSetting Mon{kSettings, "Mon", false};
inline constexpr FlagSetting Tue{kSettings, "Tue", false};
inline constexpr FlagSetting Wed{kSettings, "Wed", false};
inline constexpr FlagSetting Thu{kSettings, "Thu", false};
inline constexpr FlagSetting Fri{kSettings, "Fri", false};
inline constexpr FlagSetting Sat{kSettings, "Sat", false};
inline constexpr FlagSetting Sun{kSettings, "Sun", false};
inline constexpr FlagSetting RBTnow{kSettings, "RBTnow", true};
inline constexpr FlagSetting RBTproNow{kSettings, "RBTproNow", false};
// Older versions wrote these with other capitals; names compare without regard to case.
inline constexpr FlagSetting RBTNow2{kSettings, "RBTNow2", true};
inline constexpr FlagSetting RBTproNow2{kSettings, "RBTproNow2", false};
inline constexpr FlagSetting RBCnow{kSettings, "RBCnow", true};
inline constexpr FlagSetting RBCproNow{kSettings, "RBCproNow", false};
inline constexpr FlagSetting Boot{kSettings, "Boot", false};
inline constexpr FlagSetting AutoBackup{kSettings, "AutoBackup", false};
inline constexpr FlagSetting BootBackup{kSettings, "BootBackup", false};
inline constexpr FlagSetting Nof{kSettings, "Nof", true};
inline constexpr FlagSetting Anim{kSettings, "Anim", false};
inline constexpr FlagSetting Sound{kSettings, "Sound", false};
// The options dialog prompts for a path; the run plays nothing when none is stored.
inline constexpr TextSetting WavFileDialog{kSettings, "WavFile", "ＷＡＶファイルのフルパスを入力"};
inline constexpr TextSetting WavFile{kSettings, "WavFile", ""};
inline constexpr FlagSetting PgEnd{kSettings, "PgEnd", false};
inline constexpr FlagSetting WinEnd{kSettings, "WinEnd", false};
inline constexpr FlagSetting WinLogoff{kSettings, "WinLogoff", false};
inline constexpr FlagSetting HardOff{kSettings, "HardOff", false};
inline constexpr FlagSetting DigChk{kSettings, "DigChk", true};
inline constexpr FlagSetting logflg{kSettings, "logflg", false};
// The options dialog and the run use "KSLite"; the log viewer command uses "".
inline constexpr TextSetting LogFile{kSettings, "LogFile", "KSLite"};
inline constexpr TextSetting LogFileViewer{kSettings, "LogFile", ""};
inline constexpr TextSetting logdir{kSettings, "logdir", "", true};
// The options dialog offers the desktop's opener; the log viewer command uses "".
inline constexpr TextSetting LogEditDialog{kSettings, "LogEdit", "xdg-open"};
inline constexpr TextSetting LogEdit{kSettings, "LogEdit", ""};
inline constexpr FlagSetting logsizeflg{kSettings, "logsizeflg", false};
inline constexpr TextSetting logsize{kSettings, "logsize", "1024"};
inline constexpr FlagSetting Easylog{kSettings, "Easylog", false};
inline constexpr FlagSetting AppMax{kSettings, "AppMax", false};
inline constexpr FlagSetting BeforeDelChk{kSettings, "BeforeDelChk", true};
inline constexpr FlagSetting FileSizeH{kSettings, "FileSizeH", true};
inline constexpr FlagSetting Progress{kSettings, "Progress", true};
inline constexpr FlagSetting ToolBar{kSettings, "ToolBar", true};
inline constexpr FlagSetting ToolBar_Cap{kSettings, "ToolBar_Cap", true};
inline constexpr FlagSetting StatusBar{kSettings, "StatusBar", true};
inline constexpr FlagSetting BackStyle1{kSettings, "BackStyle1", false};
inline constexpr FlagSetting BackStyle2{kSettings, "BackStyle2", true};
inline constexpr FlagSetting BackStyle3{kSettings, "BackStyle3", false};
inline constexpr FlagSetting BackStyle4{kSettings, "BackStyle4", false};
inline constexpr FlagSetting BackStyle5{kSettings, "BackStyle5", false};
// Window creation and the options dialog treat a missing value as off; showing, activating
// and closing the window treat it as on.
inline constexpr FlagSetting BootAnim{kSettings, "BootAnim", false};
inline constexpr FlagSetting BootAnimShow{kSettings, "BootAnim", true};
inline constexpr FlagSetting BootAnim_ALPHA{kSettings, "BootAnim_ALPHA", true};
inline constexpr FlagSetting Buff_flg{kSettings, "Buff_flg", false};
inline constexpr TextSetting Buff_IDX{kSettings, "Buff_IDX", "0"};
inline constexpr TextSetting Mask{kSettings, "Mask", "すべてのファイル (*.*)|*.*|"};
inline constexpr TextSetting Inidir{kSettings, "Inidir", ""};
inline constexpr NumberSetting FreeDisk{kSettings, "FreeDisk", 1};
inline constexpr FlagSetting AutoPat{kSettings, "AutoPat", true};
inline constexpr TextSetting PatFile{kSettings, "PatFile", "Default_lite.kpt", true};
inline constexpr FlagSetting Bootpatfile{kSettings, "Bootpatfile", false};
inline constexpr FlagSetting Succession{kSettings, "Succession", false};
inline constexpr FlagSetting NewPatOpt{kSettings, "NewPatOpt", false};

// Section Window: the geometry of the main window, numbers stored as text.
inline constexpr NumberSetting MainHeight{kWindow, "MainHeight", 567};
inline constexpr NumberSetting MainLeft{kWindow, "MainLeft", 0};
inline constexpr NumberSetting MainTop{kWindow, "MainTop", 0};
inline constexpr NumberSetting MainWidth{kWindow, "MainWidth", 700};
inline constexpr NumberSetting Column0{kWindow, "Column(0)", 135};
inline constexpr NumberSetting Column1{kWindow, "Column(1)", 660};
inline constexpr NumberSetting Column2{kWindow, "Column(2)", 52};
inline constexpr NumberSetting Column3{kWindow, "Column(3)", 660};
inline constexpr NumberSetting Column4{kWindow, "Column(4)", 144};
inline constexpr NumberSetting Column5{kWindow, "Column(5)", 660};
inline constexpr NumberSetting Column6{kWindow, "Column(6)", 535};
inline constexpr NumberSetting Column7{kWindow, "Column(7)", 346};
inline constexpr NumberSetting Column8{kWindow, "Column(8)", 50};
inline constexpr NumberSetting Column9{kWindow, "Column(9)", 105};
inline constexpr NumberSetting Column10{kWindow, "Column(10)", 119};
inline constexpr NumberSetting Column11{kWindow, "Column(11)", 346};
inline constexpr NumberSetting Column12{kWindow, "Column(12)", 118};
inline constexpr NumberSetting Column13{kWindow, "Column(13)", 60};
inline constexpr NumberSetting Column14{kWindow, "Column(14)", 110};
inline constexpr NumberSetting Viewmode{kWindow, "Viewmode", 4};
inline constexpr NumberSetting MainTab{kWindow, "MainTab", 1};
// Raw numbers (readRaw / writeRaw): no default, a reader that gets none keeps what it has.
inline constexpr const char* MTBar1Top = "MTBar1Top";
inline constexpr const char* MTBar1Left = "MTBar1Left";

// Section logWin: raw numbers (colours, sizes) and texts (font names and styles), no defaults.
inline constexpr const char* logBackColor = "logBackColor";
inline constexpr const char* logFontColor = "logFontColor";
inline constexpr const char* logFontSize = "logFontSize";
inline constexpr const char* logFontName = "logFontName";
inline constexpr const char* logFontStyle = "logFontStyle";
inline constexpr const char* lstBackColor = "lstBackColor";
inline constexpr const char* lstFontColor = "lstFontColor";
inline constexpr const char* lstFontSize = "lstFontSize";
inline constexpr const char* lstFontName = "lstFontName";
inline constexpr const char* lstFontStyle = "lstFontStyle";

// Section Setup: the remembered choices of the shortcut setup.
inline constexpr FlagSetting DeskTop{kSetup, "DeskTop", false};
inline constexpr FlagSetting SendTo{kSetup, "SendTo", false};
inline constexpr FlagSetting StartUp{kSetup, "StartUp", false};

// Every entry of each kind, for code that walks the whole table.
inline constexpr TextSetting kAllTexts[] = {
    TimeCnt,       RegH,   RegM,          logsize, Buff_IDX, WavFileDialog, WavFile, LogFile,
    LogFileViewer, logdir, LogEditDialog, LogEdit, Mask,     Inidir,        PatFile,
};
inline constexpr NumberSetting kAllNumbers[] = {
    FreeDisk, MainHeight, MainLeft, MainTop,  MainWidth, Column0, Column1, Column2,
    Column3,  Column4,    Column5,  Column6,  Column7,   Column8, Column9, Column10,
    Column11, Column12,   Column13, Column14, Viewmode,  MainTab,
};
inline constexpr FlagSetting kAllFlags[] = {
    AccTime,      EDaysDialog,
    EDays,        week,
    Mon,          Tue,
    Wed,          Thu,
    Fri,          Sat,
    Sun,          RBTnow,
    RBTproNow,    RBTNow2,
    RBTproNow2,   RBCnow,
    RBCproNow,    Boot,
    AutoBackup,   BootBackup,
    Nof,          Anim,
    Sound,        PgEnd,
    WinEnd,       WinLogoff,
    HardOff,      DigChk,
    logflg,       logsizeflg,
    Easylog,      AppMax,
    BeforeDelChk, FileSizeH,
    Progress,     ToolBar,
    ToolBar_Cap,  StatusBar,
    BackStyle1,   BackStyle2,
    BackStyle3,   BackStyle4,
    BackStyle5,   BootAnim,
    BootAnimShow, BootAnim_ALPHA,
    Buff_flg,     AutoPat,
    Bootpatfile,  Succession,
    NewPatOpt,    DeskTop,
    SendTo,       StartUp,
};

}  // namespace settings
}  // namespace kasaneru
