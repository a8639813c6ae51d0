# Prints Praat's pitch (autocorrelation, 10 ms steps, 60..500 Hz) of a sound
# file: one line a frame, its time and the frequency in Hz (0: not voiced).
form Pitch
    sentence file
endform
sound = Read from file: file$
pitch = To Pitch: 0.01, 60, 500
n = Get number of frames
for i to n
    t = Get time from frame number: i
    f = Get value in frame: i, "Hertz"
    if f = undefined
        f = 0
    endif
    appendInfoLine: fixed$(t, 4), " ", fixed$(f, 2)
endfor
