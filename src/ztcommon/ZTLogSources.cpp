#include "ztcommon/ZTLogSources.h"

// One translation unit holds every source so that their construction order, and with it their
// IDs, is the order written here.
CLogSource g_LogSrc_KeltorTrelmarExtension("Keltor Trelmar Extension", 7);
CLogSource g_LogSrc_TrelmarExtension("Trelmar extension", 15);
CLogSource g_LogSrc_Unnamed("", 7);
CLogSource g_LogSrc_Verification("Verification", 7);
CLogSource g_LogSrc_ZTCommon("ZT Common", 7);
CLogSource g_LogSrc_KeltorVerification("Keltor Verification", 7);
CLogSource g_LogSrc_Virizorave("Virizorave", 7);
CLogSource g_LogSrc_VirizoraveInfo("Virizorave Info", 7);
CLogSource g_LogSrc_Command("Command", 7);
CLogSource g_LogSrc_Streaming("Streaming", 3);
CLogSource g_LogSrc_QueryExprParser("Query Expr Parser", 7);
CLogSource g_LogSrc_QueryScriptParser("Query Script Parser", 7);
CLogSource g_LogSrc_AppEngine("App Engine", 7);
CLogSource g_LogSrc_AppengineWindows("Appengine Windows", 7);
CLogSource g_LogSrc_Input("Input", 7);
CLogSource g_LogSrc_PlatformWin("Platform - Win", 7);
CLogSource g_LogSrc_InputWinMsg("Input - Win Msg", 7);
CLogSource g_LogSrc_SceneGraphFirst("Scene Graph", 7);
CLogSource g_LogSrc_SceneGraph("Scene Graph", 7);
CLogSource g_LogSrc_DirectX9SGRenderer("DirectX 9 SG Renderer", 7);
CLogSource g_LogSrc_OpenGLWindowsSGRenderer("OpenGL Windows SG Renderer", 7);
CLogSource g_LogSrc_Sound("Sound", 7);
CLogSource g_LogSrc_DirectSound("Direct Sound", 7);
CLogSource g_LogSrc_Media("Media", 7);
CLogSource g_LogSrc_ScriptModule("Script Module", 7);
CLogSource g_LogSrc_EventModule("Event Module", 7);
CLogSource g_LogSrc_Game("Game", 7);
CLogSource g_LogSrc_JavaScriptModule("Java Script Module", 7);
CLogSource g_LogSrc_V8Verification("V8 Verification", 7);
CLogSource g_LogSrc_World3D("World 3D", 7);
CLogSource g_LogSrc_UI("UI", 7);
CLogSource g_LogSrc_ZTUIChart("ZTUI Chart", 7);
CLogSource g_LogSrc_Math("Math", 7);
CLogSource g_LogSrc_Fonts("Fonts", 7);
CLogSource g_LogSrc_OpenGLSGRenderer("OpenGL SG Renderer", 7);
CLogSource g_LogSrc_SGCollada("SG-Collada", 7);
CLogSource g_LogSrc_QuillXMLSystem("Quill XML System", 7);

CLogSource& GetVerificationLogSource() { return g_LogSrc_Verification; }
CLogSource& GetZTCommonLogSource() { return g_LogSrc_ZTCommon; }
