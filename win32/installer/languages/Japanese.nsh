; Japanese. The wording follows NSIS's Japanese.nsh, in polite form; the program's terms those of
; po/ja.po. Full-width （）：and コンピューター as Windows writes them; the texts of NSIS's Japanese
; file that our pages show with half-width katakana, コンピュータ or a wrong form are overridden at the
; end (warning 6030: a text of MUI's file set again).
LangString ScopeTitle ${LANG_JAPANESE} "ユーザーの選択"
LangString ScopeSubtitle ${LANG_JAPANESE} "自分だけ、またはこのコンピューターのすべてのユーザーにインストールします。"
LangString ScopeCurrentUser ${LANG_JAPANESE} "自分にのみインストール（管理者権限は不要）"
LangString ScopeAllUsers ${LANG_JAPANESE} "このコンピューターのすべてのユーザーにインストール（管理者権限が必要）"
LangString DesktopShortcut ${LANG_JAPANESE} "デスクトップのショートカット"
LangString ShortcutComment ${LANG_JAPANESE} "コイル計算機：分布容量とインダクタンス"
LangString Running ${LANG_JAPANESE} "Quelmar はまだ実行中です。Quelmar を終了してから、もう一度お試しください。"
LangString NotClosed ${LANG_JAPANESE} "Quelmar はまだ実行中で、終了できませんでした。何も変更されていません。"
LangString Locked ${LANG_JAPANESE} "このファイルは使用中です。実行中の Quelmar（別のユーザーのセッションのものを含む）が使っている可能性があります。Quelmar を終了してから、もう一度お試しください。"
LangString NotReplaced ${LANG_JAPANESE} "インストールを中止しました。次のファイルは使用中のため置き換えられませんでした："
LangString NotRemoved ${LANG_JAPANESE} "アンインストールを中止しました。次のファイルは使用中のため削除できませんでした："
LangString NoElevation ${LANG_JAPANESE} "管理者権限がないため、Quelmar は自分にのみインストールできます。"
LangString UnElevatedFailed ${LANG_JAPANESE} "すべてのユーザー用の Quelmar をアンインストールできませんでした。"
LangString PlanInstall ${LANG_JAPANESE} "Quelmar ${VERSION} をインストールします。"
LangString PlanReinstall ${LANG_JAPANESE} "このコンピューターには Quelmar ${VERSION} がすでにインストールされています。同じバージョンを既存のものに上書きして再インストールします。"
LangString PlanUpgrade ${LANG_JAPANESE} "このコンピューターには Quelmar $InstalledVersion がインストールされています。バージョン ${VERSION} に更新します。"
LangString PlanDowngrade ${LANG_JAPANESE} "このコンピューターには、より新しいバージョンの Quelmar $InstalledVersion がインストールされています。古いバージョン ${VERSION} に置き換えます。"
LangString PlanBesideCurrentUser ${LANG_JAPANESE} "自分にのみインストールされた Quelmar $InstalledVersion はそのまま残ります。Quelmar ${VERSION} をすべてのユーザー用に別にインストールします。"
LangString PlanBesideAllUsers ${LANG_JAPANESE} "すべてのユーザー用にインストールされた Quelmar $InstalledVersion はそのまま残ります。Quelmar ${VERSION} を自分にのみ別にインストールします。"
LangString FinishTitle ${LANG_JAPANESE} "Quelmar のインストールが完了しました"
LangString Cancelled ${LANG_JAPANESE} "ユーザーが中止しました。Quelmar はまだ実行中です。何も変更されていません。"
LangString WelcomeText ${LANG_JAPANESE} "このウィザードでは、Quelmar ${VERSION}（コイル計算機）をインストールします。$\r$\n$\r$\nQuelmar が実行中の場合は、終了するようご案内します。コンピューターの再起動は不要です。$\r$\n$\r$\n$_CLICK"
; NSIS's own: its button "ｱﾝｲﾝｽﾄｰﾙ" is half-width; "… からアンインストールされます" mixes the
; active and the passive; "アンインストール元:" is cut to "アンインストール" in its label.
LangString ^UninstallBtn ${LANG_JAPANESE} "アンインストール(&U)"
LangString ^UninstallingText ${LANG_JAPANESE} "$(^NameDA) を次のフォルダーからアンインストールします。$_CLICK"
LangString ^UninstallingSubText ${LANG_JAPANESE} "フォルダー："
!pragma warning push
!pragma warning disable 6030
LangString MUI_TEXT_FINISH_INFO_TEXT ${LANG_JAPANESE} "$(^NameDA) はこのコンピューターにインストールされました。$\r$\n$\r$\n「完了」をクリックしてセットアップを閉じてください。"
LangString MUI_UNTEXT_CONFIRM_SUBTITLE ${LANG_JAPANESE} "$(^NameDA) をこのコンピューターから削除します。"
!pragma warning pop
