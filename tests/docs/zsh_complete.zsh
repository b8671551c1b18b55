# Completes a line in an interactive zsh on a pseudo terminal, as a user
# pressing Tab does, and prints the line as the completion left it.
# Usage: zsh -f zsh_complete.zsh FPATH_DIR LINE   (in the working folder)
zmodload zsh/zpty || exit 2
zpty -b z zsh -f -i || exit 2
# The marks are written in two pieces, so that the echo of the typed
# lines does not match them.
zpty -w z "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z 'show-buffer() { zle -I; print -r -- "BUF""FER<$BUFFER>" }'
zpty -w z "zle -N show-buffer; bindkey '^X' show-buffer; print -r -- SET''UP"
zpty -r z out '*SETUP*' || exit 3
zpty -w -n z "$2"$'\t\x18'
zpty -r z out '*BUFFER<*>*' || exit 4
out=${out##*BUFFER<}
print -r -- "${out%%>*}"
zpty -d z
